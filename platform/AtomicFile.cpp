#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ludo {

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, const Options& options,
                       std::string* error) {
    const std::filesystem::path temporary = path.string() + std::string(options.temporarySuffix);
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.mode);
    if (fd < 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    bool ok = done == bytes.size() && (!options.sync || ::fsync(fd) == 0);
    // The reason of the failed write, before close and unlink can change errno.
    const int failure = ok ? 0 : (errno != 0 ? errno : EIO);
    ::close(fd);
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
    } else if (!ok && error != nullptr) {
        *error = std::strerror(failure);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace ludo
