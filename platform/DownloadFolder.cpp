/*
 * Answers one process-wide folder path, worked out on the first request and kept until it is
 * replaced or dropped. Path, SetPath and Reset share the optional path under one mutex. After
 * Reset the next Path reads the environment and user-dirs.dirs again, so a change there goes
 * unseen until then.
 */
#include "platform/DownloadFolder.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

namespace ludo {
namespace {

std::mutex pathLock;
std::optional<std::filesystem::path> chosenPath;

// Empty when HOME is unset or not absolute, which callers take as having no home.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) : std::string();
}

// The XDG_DOWNLOAD_DIR line of user-dirs.dirs, whose value is quoted and may start with "$HOME/".
std::optional<std::filesystem::path> FromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path file;
    if (config != nullptr && config[0] == '/') {
        file = std::filesystem::path(config) / "user-dirs.dirs";
    } else if (!home.empty()) {
        file = std::filesystem::path(home) / ".config" / "user-dirs.dirs";
    } else {
        return std::nullopt;
    }
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOWNLOAD_DIR=\"";
    while (std::getline(in, line)) {
        // The key ends in a quote itself, so a line holding just the 18 characters of the key
        // would pass the last test; the size test drops it before the length below wraps around.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) {
                return std::nullopt;
            }
            // With home /home/ann, "$HOME/Files" becomes /home/ann/Files: the 5 characters of
            // $HOME go and the slash stays.
            value = home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') {
            return std::filesystem::path(value);
        }
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path DownloadFolder::DefaultPath() {
    const char* direct = std::getenv("XDG_DOWNLOAD_DIR");
    if (direct != nullptr && direct[0] == '/') {
        return direct;
    }
    const std::string home = Home();
    if (auto fromFile = FromUserDirs(home)) {
        return *fromFile;
    }
    if (!home.empty()) {
        return std::filesystem::path(home) / "Downloads";
    }
    return std::filesystem::current_path() / "Downloads";
}

std::filesystem::path DownloadFolder::Path() {
    std::lock_guard lock(pathLock);
    if (!chosenPath) {
        chosenPath = DefaultPath();
    }
    return *chosenPath;
}

void DownloadFolder::SetPath(std::filesystem::path path) {
    std::lock_guard lock(pathLock);
    chosenPath = std::move(path);
}

void DownloadFolder::Reset() {
    std::lock_guard lock(pathLock);
    chosenPath.reset();
}

}  // namespace ludo
