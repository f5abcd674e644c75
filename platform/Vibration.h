#pragma once

#include <chrono>

namespace ludo {

// The device's vibration motor.
class Vibration {
  public:
    virtual ~Vibration() = default;
    virtual void Vibrate(std::chrono::milliseconds duration) = 0;
};

}  // namespace ludo
