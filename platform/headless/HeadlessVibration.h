#pragma once

#include <chrono>
#include <vector>

#include "platform/Vibration.h"

namespace ludo {

// Records every pulse asked for.
class HeadlessVibration : public Vibration {
  public:
    void Vibrate(std::chrono::milliseconds duration) override { pulses.push_back(duration); }

    std::vector<std::chrono::milliseconds> pulses;
};

}  // namespace ludo
