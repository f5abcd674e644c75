#pragma once

namespace ludo {

// A loopback port that refuses connections for as long as the object lives: the system picks it, and it
// stays bound without listening, so that no other program can take it in the meantime.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    // 0 when no port could be had.
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace ludo
