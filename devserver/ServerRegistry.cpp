/*
 * Claims a server tag by holding an flock on its file, and judges other tags by trying their
 * locks. Claim draws tags until TryHold gets one, then hands the descriptor to the new object,
 * whose destructor closes it. The lock files are left in place: what counts is whether somebody
 * holds the lock, not whether the file exists.
 */
#include "devserver/ServerRegistry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace ludo::devserver {
namespace {

constexpr int kTriesForATag = 1000;

}  // namespace

bool ServerRegistry::IsTag(std::string_view text) {
    if (text.size() != 4) {
        return false;
    }
    for (char c : text) {
        // isxdigit also takes capitals, so they are refused separately: "0a3f" is a tag and "0A3F"
        // is not, which leaves one spelling and one file per tag.
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

int ServerRegistry::TryHold(const std::filesystem::path& file) {
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and with it the
    // lock, beyond this process's end.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::unique_ptr<ServerRegistry> ServerRegistry::Claim(const std::filesystem::path& dataFolder,
                                                      const std::function<std::string()>& candidates,
                                                      std::string& error) {
    const std::filesystem::path folder = dataFolder / "servers";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error = "cannot make " + folder.string() + ": " + failed.message();
        return nullptr;
    }
    for (int tries = 0; tries < kTriesForATag; ++tries) {
        std::string tag = candidates();
        if (!IsTag(tag)) {
            continue;
        }
        const int fd = TryHold(folder / (tag + ".lock"));
        if (fd >= 0) {
            return std::unique_ptr<ServerRegistry>(new ServerRegistry(folder, std::move(tag), fd));
        }
    }
    error = "no free server tag in " + folder.string() + ": " + std::strerror(errno);
    return nullptr;
}

ServerRegistry::~ServerRegistry() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool ServerRegistry::Alive(std::string_view tag) const {
    if (tag == tag_) {
        return true;
    }
    if (!IsTag(tag)) {
        return false;
    }
    const int fd = open((folder_ / (std::string(tag) + ".lock")).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    // A shared try fails with EWOULDBLOCK only while somebody holds the file exclusively; other
    // errors count as not held. A lock won by the try goes with the close.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

bool ServerRegistry::WhileGone(std::string_view tag, const std::function<void()>& work) const {
    if (tag == tag_ || !IsTag(tag)) {
        return false;
    }
    const int fd = TryHold(folder_ / (std::string(tag) + ".lock"));
    if (fd < 0) {
        return false;
    }
    work();
    // Closing gives the lock up, so it has to come after the work.
    close(fd);
    return true;
}

}  // namespace ludo::devserver
