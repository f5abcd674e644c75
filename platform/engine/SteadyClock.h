#pragma once

#include <chrono>

#include "platform/engine/Clock.h"

namespace ludo {

// The monotonic clock of the machine, for the running application.
class SteadyClock : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace ludo
