#include "platform/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace ludo {
namespace {

std::mutex pathLock;
std::optional<std::filesystem::path> chosenPath;

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "ludo-client";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "ludo-client";
    }
    // No home at all (a service account): the working folder is the only place left.
    return std::filesystem::current_path() / "ludo-client";
}

std::filesystem::path DataFolder::Path() {
    std::lock_guard lock(pathLock);
    if (!chosenPath) {
        chosenPath = DefaultPath();
    }
    return *chosenPath;
}

void DataFolder::SetPath(std::filesystem::path path) {
    std::lock_guard lock(pathLock);
    chosenPath = std::move(path);
}

void DataFolder::Reset() {
    std::lock_guard lock(pathLock);
    chosenPath.reset();
}

bool DataFolder::Ensure(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !Ensure(parent)) {
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return std::filesystem::is_directory(folder, error);
}

}  // namespace ludo
