/*
 * Closes the descriptor it owns on destruction, unless Release handed it over and left -1 behind.
 */
#include "startup/ServedFile.h"

#include <unistd.h>

#include <utility>

ServedFile::ServedFile(int fd, std::uint64_t size, std::time_t lastWrite)
    : fd_(fd), size_(size), lastWrite_(lastWrite) {}

ServedFile::~ServedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int ServedFile::Release() {
    return std::exchange(fd_, -1);
}
