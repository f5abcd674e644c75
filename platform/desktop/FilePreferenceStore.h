#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"

namespace ludo {

// The key-value preference store as one small file of the data folder: a JSON object of texts, read
// once when the store is made and written whole after every change, beside the file and renamed over
// it, so that a crash leaves the old values or the new ones. Deleting everything removes the file. A
// file that cannot be read counts as an empty store; the next change replaces it. Used on the main
// thread only.
class FilePreferenceStore : public PreferenceStore {
  public:
    static constexpr const char* kFileName = "preferences.json";

    explicit FilePreferenceStore(std::filesystem::path file);

    void SetString(const std::string& key, const std::string& value) override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void DeleteAll() override;

    const std::filesystem::path& File() const { return file_; }

  private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};

}  // namespace ludo
