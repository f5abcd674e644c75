#include "devserver/GameClock.h"

#include <algorithm>

namespace ludo::devserver {

GameClock::GameClock(const Clock& real, double speed)
    : real_(real), speed_(speed > 0 ? speed : 1), realAtResume_(real.Now()) {}

double GameClock::Now() const {
    std::lock_guard guard(lock_);
    return NowLocked();
}

double GameClock::NowLocked() const {
    if (paused_) {
        return gameAtResume_;
    }
    return gameAtResume_ + (real_.Now() - realAtResume_) * speed_;
}

bool GameClock::Paused() const {
    std::lock_guard guard(lock_);
    return paused_;
}

void GameClock::Pause() {
    std::lock_guard guard(lock_);
    if (!paused_) {
        gameAtResume_ = NowLocked();
        paused_ = true;
    }
}

void GameClock::Resume() {
    std::lock_guard guard(lock_);
    if (paused_) {
        realAtResume_ = real_.Now();
        paused_ = false;
    }
}

std::optional<double> GameClock::RealDelayUntil(double at) const {
    std::lock_guard guard(lock_);
    if (paused_) {
        return std::nullopt;
    }
    return std::max(0.0, (at - NowLocked()) / speed_);
}

}  // namespace ludo::devserver
