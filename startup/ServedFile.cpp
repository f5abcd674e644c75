#include "startup/ServedFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

ServedFile::ServedFile(int fd, std::uint64_t size, std::time_t lastWrite)
    : fd_(fd), size_(size), lastWrite_(lastWrite) {}

ServedFile::~ServedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

long ServedFile::ReadChunk(std::uint64_t offset, std::span<char> into) const {
    const std::size_t wanted = std::min(into.size(), kChunkSize);
    for (;;) {
        const ssize_t got = ::pread(fd_, into.data(), wanted, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return static_cast<long>(got);
    }
}
