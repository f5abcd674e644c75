#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace ludo {
class PostQueue;
}

// Reads commands from standard input, one a line, on a thread of its own, and hands each line to the
// main loop through its post queue. Stopping it (or destroying it) ends the thread within a tenth of a
// second, whether or not a line is waiting.
class ControlChannel {
  public:
    using Handler = std::function<void(const std::string& line)>;

    ControlChannel(ludo::PostQueue& posts, Handler handler, int fd = 0);
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    void Stop();

  private:
    void Read();

    ludo::PostQueue& posts_;
    Handler handler_;
    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
