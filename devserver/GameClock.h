#pragma once

#include <mutex>
#include <optional>

#include "platform/engine/Clock.h"

namespace ludo::devserver {

// The server's game time: real time times the speed (--speed), standing still while paused (the
// broker is out of reach, so nobody could act). Every timer of the server runs on it. Tests give it a
// ManualClock and move that. Safe from any thread: the game loops read it while the broker's events
// pause and resume it.
class GameClock {
  public:
    GameClock(const Clock& real, double speed);

    // Game seconds since the clock was made.
    double Now() const;
    double RealNow() const { return real_.Now(); }
    double Speed() const { return speed_; }

    void Pause();
    void Resume();
    bool Paused() const;

    // Real seconds from now until game time `at` (0 when it has passed), or nothing while paused.
    std::optional<double> RealDelayUntil(double at) const;

  private:
    double NowLocked() const;

    const Clock& real_;
    mutable std::mutex lock_;
    double speed_;
    double gameAtResume_ = 0;
    double realAtResume_ = 0;
    bool paused_ = false;
};

}  // namespace ludo::devserver
