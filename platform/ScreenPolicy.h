#pragma once

namespace ludo {

// How the app's window and device behave while a game runs: a game must keep its broker session and
// timers alive in the background, and the screen must not dim while the player watches other seats.
class ScreenPolicy {
  public:
    virtual ~ScreenPolicy() = default;
    virtual void SetRunInBackground(bool run) = 0;
    virtual void SetScreenNeverSleeps(bool neverSleeps) = 0;
};

}  // namespace ludo
