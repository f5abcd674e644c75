/*
 * Steps one animation from waiting to finished. Advance checks that the target lives, uses up the
 * delay, runs setup once and applies the progress; Finish, reached from Advance or a completing
 * Kill, applies the end value and runs the completion callback.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

namespace ludo {

Tween::Tween(const void* target, std::function<bool()> alive, double duration, Setup setup, Apply apply,
             long long createdFrame)
    : target_(target),
      alive_(std::move(alive)),
      duration_(std::max(0.0, duration)),
      setup_(std::move(setup)),
      apply_(std::move(apply)),
      createdFrame_(createdFrame) {}

void Tween::Kill(bool complete) {
    if (dead_) {
        return;
    }
    if (complete && (!alive_ || alive_())) {
        if (!started_) {
            // A tween killed before its first step still reads its start values, since apply may
            // depend on them.
            started_ = true;
            if (setup_) {
                setup_();
            }
        }
        Finish();
        return;
    }
    dead_ = true;
}

bool Tween::Advance(double gameDelta, double realDelta, long long frame) {
    if (dead_) {
        return false;
    }
    if (alive_ && !alive_()) {
        dead_ = true;
        return false;
    }
    if (frame <= createdFrame_) {
        return true;
    }
    double step = realtime_ ? realDelta : gameDelta;
    if (delay_ > 0) {
        // Time left over from the delay goes into the motion: with 0.02 s of delay left, a 0.05 s
        // step moves the tween by 0.03 s.
        const double used = std::min(delay_, step);
        delay_ -= used;
        step -= used;
        if (delay_ > 0) {
            return true;
        }
    }
    if (!started_) {
        started_ = true;
        if (setup_) {
            setup_();
        }
    }
    elapsed_ += step;
    if (duration_ <= 0 || elapsed_ + 1e-9 >= duration_) {
        Finish();
        return false;
    }
    const float raw = static_cast<float>(elapsed_ / duration_);
    apply_(Evaluate(ease_, raw), raw);
    return true;
}

void Tween::Finish() {
    elapsed_ = duration_;
    apply_(1.0f, 1.0f);
    complete_ = true;
    dead_ = true;
    if (onComplete_) {
        // The tween is already dead here, so a Kill from inside the callback returns at once.
        auto callback = std::move(onComplete_);
        callback();
    }
}

}  // namespace ludo
