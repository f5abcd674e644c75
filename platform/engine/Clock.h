#pragma once

namespace ludo {

// The source of real time for the frame loop, in seconds from an arbitrary start.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

}  // namespace ludo
