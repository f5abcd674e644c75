#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Ease.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Tween.h"

namespace ludo {

// What a caller keeps of a tween: settings can be chained right after it is made, and every call is
// harmless once the tween has ended.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenHandle& SetEase(Ease ease) {
        if (auto t = tween_.lock()) {
            t->SetEase(ease);
        }
        return *this;
    }
    // The completion runs only while its owner lives; a completion that touches only the tween's target
    // names the target as its owner.
    TweenHandle& OnComplete(Owner owner, std::function<void()> callback) {
        if (auto t = tween_.lock()) {
            t->SetOnComplete(Guarded(std::move(owner), std::move(callback)));
        }
        return *this;
    }
    TweenHandle& SetRealtime(bool realtime = true) {
        if (auto t = tween_.lock()) {
            t->SetRealtime(realtime);
        }
        return *this;
    }
    TweenHandle& SetDelay(double seconds) {
        if (auto t = tween_.lock()) {
            t->SetDelay(seconds);
        }
        return *this;
    }
    void Kill(bool complete = false) {
        if (auto t = tween_.lock()) {
            t->Kill(complete);
        }
    }
    bool IsActive() const {
        auto t = tween_.lock();
        return t && t->IsActive();
    }

  private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace ludo
