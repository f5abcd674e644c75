#pragma once

#include <string_view>

namespace ludo {

// The name the system shows for a thread (top -H, /proc/PID/task/TID/comm, a debugger), so that a
// profile or a benchmark can tell the process's threads apart.
class ThreadName {
  public:
    // Names the calling thread; the system keeps the first 15 bytes.
    static void Set(std::string_view name);
};

}  // namespace ludo
