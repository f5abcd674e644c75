/*
 * Holds preferences in a map in memory and mirrors it to a JSON file. The constructor fills the
 * map through Load, reads are answered from the map alone, and each SetString rewrites the whole
 * file through Save. File errors are logged and not reported to the caller.
 */
#include "platform/desktop/FilePreferenceStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace ludo {

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    // The map changes first because Save writes what it holds. An unchanged value is written again
    // too.
    values_[key] = value;
    Save();
}

std::optional<std::string> FilePreferenceStore::GetString(const std::string& key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void FilePreferenceStore::DeleteAll() {
    values_.clear();
    // Without the file nothing of the old values is left to read, whatever else fails.
    std::error_code error;
    // Removing a file that does not exist sets no error, so a second DeleteAll logs nothing.
    std::filesystem::remove(file_, error);
    if (error) {
        Log::Warning("Cannot remove the preference file " + file_.string() + ": " + error.message());
    }
}

void FilePreferenceStore::Load() {
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened, as on a first start, leaves the map empty without a warning.
    if (!in) {
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        Log::Warning("The preference file " + file_.string() +
                     " cannot be read; the preferences start empty");
        return;
    }
    for (const auto& member : document.GetObject()) {
        // Members that are not strings are skipped, and so vanish from the file at the next Save.
        if (member.value.IsString()) {
            // The explicit lengths keep texts with embedded zero characters whole; Save passes
            // lengths for the same reason.
            values_[std::string(member.name.GetString(), member.name.GetStringLength())] =
                std::string(member.value.GetString(), member.value.GetStringLength());
        }
    }
}

void FilePreferenceStore::Save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The map is sorted by key, so equal contents give equal files: a=1 and b=2 become
    // {"a":"1","b":"2"} whatever order they were set in.
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    std::string error;
    if (!DataFolder::Ensure(file_.parent_path()) ||
        !AtomicFile::Write(file_, {buffer.GetString(), buffer.GetSize()}, {.mode = 0600, .sync = true},
                           &error)) {
        // The values in memory stay right for this run; only the next start would see the old file.
        Log::Warning("Cannot write the preference file " + file_.string() + ": " + error);
    }
}

}  // namespace ludo
