#pragma once

#include <cstdint>
#include <ctime>

// A file the local web server answers with: opened once when the request is handled and sent from its
// descriptor (sendfile) by the listener, which takes the descriptor over; closed here if it never was.
class ServedFile {
  public:
    // Takes ownership of an open descriptor of a regular file.
    ServedFile(int fd, std::uint64_t size, std::time_t lastWrite);
    ~ServedFile();
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }
    std::time_t LastWrite() const { return lastWrite_; }

    // Hands the descriptor to the caller, who closes it from then on.
    int Release();

  private:
    int fd_;
    std::uint64_t size_;
    std::time_t lastWrite_;
};
