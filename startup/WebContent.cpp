/*
 * Replaces the served lobby folder by unpacking an archive into a uniquely named staging folder
 * and then renaming it into place. Both install routes pass their own extraction step to
 * InstallWith, which checks the result, calls SwapIn and removes the staging folder whatever
 * happened. The cleanup functions delete downloads and staging folders that an interrupted run
 * left behind.
 */
#include "startup/WebContent.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/Log.h"
#include "platform/Uuid.h"

namespace fs = std::filesystem;

namespace {

// Unpacking folders are named after the served folder with this prefix, so that a later start finds and
// removes the ones a crash left.
constexpr const char* kUnpackPrefix = ".unpack-";

}  // namespace

WebContent::WebContent(fs::path dataFolder, std::string folderName)
    : dataFolder_(std::move(dataFolder)), folderName_(std::move(folderName)) {}

fs::path WebContent::ZipPath() const {
    return dataFolder_.string() + "/" + folderName_ + ".zip";
}

fs::path WebContent::ServedFolder() const {
    return dataFolder_ / folderName_;
}

TzCommon::Functions::ExtractResult WebContent::Install(std::span<const char> archive) const {
    return Install(archive, TzCommon::Functions::ExtractLimits());
}

TzCommon::Functions::ExtractResult WebContent::Install(
    std::span<const char> archive, const TzCommon::Functions::ExtractLimits& limits) const {
    return InstallWith(
        [archive](const fs::path& staging, const TzCommon::Functions::ExtractLimits& only) {
            return TzCommon::Functions::ExtractZipFile(archive, staging, only);
        },
        limits);
}

TzCommon::Functions::ExtractResult WebContent::InstallFrom(
    const fs::path& zipFile, const TzCommon::Functions::ExtractLimits& limits) const {
    return InstallWith(
        [&zipFile](const fs::path& staging, const TzCommon::Functions::ExtractLimits& only) {
            return TzCommon::Functions::ExtractZipFromFile(zipFile, staging, only);
        },
        limits);
}

TzCommon::Functions::ExtractResult WebContent::InstallWith(
    const Unpack& unpack, const TzCommon::Functions::ExtractLimits& limits) const {
    // Staging lies in the data folder beside the served one because a rename cannot cross file
    // systems. The fresh UUID keeps it apart from leftovers of earlier runs.
    const fs::path staging = dataFolder_ / (kUnpackPrefix + folderName_ + "-" + ludo::Uuid::NewV4());
    TzCommon::Functions::ExtractLimits only = limits;
    // Overrides any onlyUnder the caller set, since SwapIn takes just this subfolder.
    only.onlyUnder = folderName_;
    TzCommon::Functions::ExtractResult result = unpack(staging, only);
    // Checked before the swap, so an archive without usable files cannot replace a working lobby.
    if (result.ok && result.written == 0) {
        result.ok = false;
        result.error = "The web content holds no file under " + folderName_ + "/";
        ludo::Log::Error(result.error);
    }
    if (result.ok && !SwapIn(staging, result.error)) {
        result.ok = false;
    }
    std::error_code ec;
    // After an exchange, staging holds the old lobby; after a failure, the rejected files. Errors
    // are ignored here, and RemoveLeftovers can clear what remains.
    fs::remove_all(staging, ec);
    return result;
}

bool WebContent::SwapIn(const fs::path& staging, std::string& error) const {
    const fs::path fresh = staging / folderName_;
    std::error_code ec;
    fs::create_directories(fresh, ec);
    const fs::path served = ServedFolder();
    // Exchanging the two folders in one step means the web server sees the old lobby or the new
    // one, never a mix and never none.
    int swapped = -1;
    // RENAME_EXCHANGE needs both paths to exist, so the first install, with nothing served yet,
    // uses a plain rename.
    if (fs::exists(served, ec)) {
        swapped = ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, served.c_str(), RENAME_EXCHANGE);
    } else {
        swapped = ::rename(fresh.c_str(), served.c_str());
    }
    if (swapped != 0) {
        error = "Cannot put the new web content in place: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

void WebContent::RemoveWithPartials(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    const std::string prefix = file.filename().string() + ".";
    // The increment sets ec anew before the loop tests it, so one file that cannot be removed does
    // not end the scan.
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".part")) {
            fs::remove(it->path(), ec);
        }
    }
}

// Must not run during an install: it removes each matching staging folder, including one in use.
void WebContent::RemoveLeftovers() const {
    RemoveWithPartials(ZipPath());
    std::error_code ec;
    // The closing dash keeps other folder names out: for "lobby" the prefix is ".unpack-lobby-",
    // which does not match a folder made for "lobby2".
    const std::string prefix = kUnpackPrefix + folderName_ + "-";
    for (fs::directory_iterator it(dataFolder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}
