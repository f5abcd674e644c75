#pragma once

#include <atomic>
#include <cstdint>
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
    struct State {
        double gameAtResume = 0;
        double realAtResume = 0;
        bool paused = false;
    };
    State Read() const;
    void Write(const State& state);
    double NowOf(const State& state) const;

    const Clock& real_;
    double speed_;
    // Read by every game loop many times a turn without a lock, written rarely (a pause, a resume)
    // under `writer_`: a sequence lock.
    std::mutex writer_;
    std::atomic<std::uint64_t> sequence_{0};
    std::atomic<double> gameAtResume_{0};
    std::atomic<double> realAtResume_{0};
    std::atomic<bool> paused_{false};
};

}  // namespace ludo::devserver
