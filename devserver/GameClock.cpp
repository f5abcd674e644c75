#include "devserver/GameClock.h"

#include <algorithm>

namespace ludo::devserver {

GameClock::GameClock(const Clock& real, double speed)
    : real_(real), speed_(speed > 0 ? speed : 1), realAtResume_(real.Now()) {}

double GameClock::Now() const {
    if (paused_) {
        return gameAtResume_;
    }
    return gameAtResume_ + (real_.Now() - realAtResume_) * speed_;
}

void GameClock::Pause() {
    if (!paused_) {
        gameAtResume_ = Now();
        paused_ = true;
    }
}

void GameClock::Resume() {
    if (paused_) {
        realAtResume_ = real_.Now();
        paused_ = false;
    }
}

std::optional<double> GameClock::RealDelayUntil(double at) const {
    if (paused_) {
        return std::nullopt;
    }
    return std::max(0.0, (at - Now()) / speed_);
}

}  // namespace ludo::devserver
