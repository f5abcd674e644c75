#pragma once

#include "platform/engine/Clock.h"

namespace ludo {

// A clock that moves only when told to, so that tests can step frames with exact times.
class ManualClock : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

}  // namespace ludo
