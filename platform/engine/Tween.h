#pragma once

#include <functional>

#include "platform/engine/Ease.h"

namespace ludo {

// One running animation of a value over time. A tween made during a frame starts moving in the next
// frame; it reads its start value then (so two tweens chained by completion callbacks hand over
// cleanly), ends exactly on its end value and then runs its completion callback. A tween whose target
// is gone dies quietly, without its callback.
class Tween {
  public:
    // `setup` reads the start values; `apply` writes the value at an eased progress (raw progress is
    // given too, for tweens that shape parts of the motion themselves).
    using Setup = std::function<void()>;
    using Apply = std::function<void(float eased, float raw)>;

    Tween(const void* target, std::function<bool()> alive, double duration, Setup setup, Apply apply,
          long long createdFrame);

    void SetEase(Ease ease) { ease_ = ease; }
    Ease GetEase() const { return ease_; }
    void SetRealtime(bool realtime) { realtime_ = realtime; }
    void SetDelay(double seconds) { delay_ = seconds; }
    void SetOnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }

    // Stops the tween; with `complete` it first jumps to the end and runs the completion callback.
    void Kill(bool complete = false);

    const void* Target() const { return target_; }
    bool IsActive() const { return !dead_; }
    bool IsComplete() const { return complete_; }
    double Elapsed() const { return elapsed_; }

    // One frame's step; returns false once the tween is finished or dead.
    bool Advance(double gameDelta, double realDelta, long long frame);

  private:
    void Finish();

    const void* target_;
    std::function<bool()> alive_;
    double duration_;
    Setup setup_;
    Apply apply_;
    long long createdFrame_;
    std::function<void()> onComplete_;
    Ease ease_ = kDefaultEase;
    bool realtime_ = false;
    double delay_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool dead_ = false;
};

}  // namespace ludo
