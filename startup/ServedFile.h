#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <span>

// A file the local web server is sending: opened once when the request is handled, read in chunks of
// kChunkSize bytes while the answer goes out, closed when the last reference goes.
class ServedFile {
  public:
    static constexpr std::size_t kChunkSize = 16384;

    // Takes ownership of an open descriptor of a regular file.
    ServedFile(int fd, std::uint64_t size, std::time_t lastWrite);
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    std::time_t LastWrite() const { return lastWrite_; }

    // Reads at most one chunk (and at most `into.size()` bytes) starting at `offset`; the bytes read,
    // 0 at the end of the file, or -1 on a read error.
    long ReadChunk(std::uint64_t offset, std::span<char> into) const;

  private:
    int fd_;
    std::uint64_t size_;
    std::time_t lastWrite_;
};
