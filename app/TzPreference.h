#pragma once

#include <filesystem>
#include <string>

namespace ludo {
class WorkerThread;
}  // namespace ludo

// The two values the app keeps between runs, each the whole text of one file "{0}/{1}.json" in the
// data folder (ludo::DataFolder): the web content version (plain text) and the logged-in user's record.
// The user record carries the user's secret key and access token, so its file is sealed with
// AES-256-GCM under a key from the platform's key store; a file that cannot be opened counts as no
// stored user. Writes return false (and log why) when the value could not be stored.
class TzPreference {
  public:
    static constexpr const char* kHtmlVersionKey = "HTML_VERSION";
    static constexpr const char* kLoggedInDataKey = "LOGGED_IN_DATA";
    // The key store's name of the key that seals the user file.
    static constexpr const char* kUserFileKeyName = "LOGGED_IN_DATA";

    static bool saveHtmlVersion(const std::string& text);
    // "0.0" when nothing is stored.
    static std::string getHtmlVersion();
    static void removeHtmlVersion();

    // Asks the key store for the user file's key on `worker`, so that the first read or write of the
    // stored user on the frame finds the key in the store's memory instead of waiting for the platform's
    // key service (a secret service may take two seconds to answer or to time out).
    static void PrepareUserKey(ludo::WorkerThread& worker);
    static bool saveLoggedInData(const std::string& text);
    // "" when nothing is stored or the stored file cannot be opened.
    static std::string getLoggedInData();
    static void removeLoggedInData();

    static std::filesystem::path PathOf(const std::string& key);

  private:
    static bool WriteFile(const std::filesystem::path& path, const std::string& bytes);
    static bool ReadFile(const std::filesystem::path& path, std::string& bytes);
    static void Remove(const std::string& key);
};
