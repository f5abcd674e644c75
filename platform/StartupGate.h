#pragma once

#include <chrono>

namespace ludo {

// Holds back, on the threads that do it, work that would slow the window's first frame if it ran beside
// it: loading the libraries that only later features use (libcurl, libzip) maps files and binds symbols
// while the frame thread is drawing, and both compete for the same process-wide locks. The windowed
// client closes the gate before it starts and opens it once its first frame is shown; everything else
// (the headless client, tools, tests) never closes it. A gate opens by itself a moment after it was
// closed, so that a window that is never drawn (started minimised) does not hold the network back.
class StartupGate {
  public:
    static constexpr std::chrono::milliseconds kLongestHold{1500};

    static void Close();
    static void Open();
    // Returns once the gate is open, at once when it is; any thread.
    static void Wait();
};

}  // namespace ludo
