#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ludo {

// A TCP relay on a free loopback port that forwards each connection to a port on 127.0.0.1. Frozen, it
// moves no bytes either way and keeps every connection open, as a network that died without closing
// anything; it still notices a side that closes, and closes the other side then.
class TcpRelay {
  public:
    explicit TcpRelay(int targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // 0 when the relay could not listen.
    int Port() const { return port_; }
    void Freeze();
    void Thaw();
    // Closes every open connection at once, as a network that resets them; new ones are still relayed.
    void Cut();
    // Connections accepted and not yet closed by either side.
    int OpenConnections() const;
    bool WaitForOpenConnections(int count, std::chrono::milliseconds timeout);

  private:
    void Run();
    void Accept();
    // Moves what one side sent to the other; false when that side closed or failed.
    bool Forward(int from, int to);
    void Wake();

    int targetPort_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    std::thread thread_;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool frozen_ = false;
    int generation_ = 0;  // of Freeze calls, and the last one the thread has taken
    int applied_ = 0;
    bool stopping_ = false;
    std::vector<std::pair<int, int>> pairs_;  // accepted side, target side
};

}  // namespace ludo
