/*
 * Keeps the server's version answer reachable through one static pointer and supplies the JSON
 * field tables and number parsing used on it. The constructor registers the object and the
 * destructor unregisters it, so users of Instance test it for null first. Both readers share one
 * strict template that gives nullopt rather than a partly read number.
 */
#include "startup/VersionManager.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "startup/VersionUpdater.h"

using ludo::JsonField;
using ludo::JsonRecordInfo;

VersionManager* VersionManager::Instance = nullptr;

const JsonRecordInfo& VersionManager::ResponsePacket::JsonInfo() {
    using R = ResponsePacket;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::versionCode>("versionCode"),
        JsonField::Of<&R::apkVersionCode>("apkVersionCode"),
        JsonField::Of<&R::newApkUrl>("newApkUrl"),
        JsonField::Of<&R::newZipUrl>("newZipUrl"),
        JsonField::Of<&R::host>("host"),
        JsonField::Of<&R::newApkSha256>("newApkSha256"),
        JsonField::Of<&R::newZipSha256>("newZipSha256"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("VersionManager::ResponsePacket", fields);
    return info;
}

const JsonRecordInfo& VersionManager::Root::JsonInfo() {
    using R = Root;
    static constexpr JsonField fields[] = {
        JsonField::Of<&R::errorCode>("errorCode"),
        JsonField::Of<&R::success>("success"),
        JsonField::Of<&R::message>("message"),
        JsonField::Of<&R::responsePacket>("responsePacket"),
    };
    static const JsonRecordInfo info = JsonRecordInfo::Of<R>("VersionManager::Root", fields);
    return info;
}

VersionManager::VersionManager() {
    Instance = this;
}

VersionManager::~VersionManager() {
    // A later manager may have taken over Instance; clearing it then would drop the live one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool VersionManager::ApkUpdate(const std::string& version) const {
    // Compares with the build's constant, not with VersionUpdater's installedVersion; a text that
    // gives no order counts as not newer.
    const auto order = TzCommon::Functions::CompareVersion(version, VersionUpdater::kInstalledVersion);
    return order.has_value() && *order > 0;
}

namespace {

template <class T>
std::optional<T> ReadDecimal(const std::string& text) {
    std::string_view trimmed(text);
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t')) {
        trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) {
        trimmed.remove_suffix(1);
    }
    // from_chars takes a leading minus but neither blanks nor a plus, so these are stripped first.
    if (!trimmed.empty() && trimmed.front() == '+') {
        trimmed.remove_prefix(1);
    }
    T value{};
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The whole text must be consumed: "1.0.2" stops after 1.0 and is refused, as are empty text,
    // out-of-range values and the inf and nan spellings that from_chars accepts.
    if (trimmed.empty() || ec != std::errc() || end != trimmed.data() + trimmed.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<float> VersionManager::ReadSingle(const std::string& text) {
    return ReadDecimal<float>(text);
}

std::optional<double> VersionManager::ReadDouble(const std::string& text) {
    return ReadDecimal<double>(text);
}
