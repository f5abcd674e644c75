/*
 * Owns the tweens and steps them once per Run. Add gives the caller a weak handle, while killing a
 * tween only marks it dead; the list shrinks solely at the end of Run, so its indexes hold during
 * the pass.
 */
#include "platform/engine/TweenManager.h"

#include <algorithm>

#include "platform/engine/RunIsolated.h"

namespace ludo {

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    TweenHandle handle(tween);
    tweens_.push_back(std::move(tween));
    return handle;
}

std::size_t TweenManager::KillAll(const void* target, bool complete) {
    std::size_t killed = 0;
    // Completion callbacks run by Kill may add tweens and reallocate the list, so the walk uses a
    // copy. A tween that such a callback has already killed is skipped and not counted.
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (tween->Target() == target && tween->IsActive()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenManager::Count() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsActive(); });
}

std::size_t TweenManager::CountOf(const void* target) const {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [target](const auto& t) { return t->IsActive() && t->Target() == target; });
}

void TweenManager::Run() {
    running_ = true;
    // Completion callbacks may add tweens; those wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Holds its own reference, because an Add during the step can move the list's storage.
        std::shared_ptr<Tween> tween = tweens_[i];
        // A tween whose step or completion throws ends there; the other tweens go on.
        const bool stepped =
            RunIsolated([&] { tween->Advance(times_.deltaTime, times_.unscaledDeltaTime, times_.frame); },
                        [] { return "A tween"; });
        if (!stepped) {
            tween->Kill();
        }
    }
    running_ = false;
    std::erase_if(tweens_, [](const auto& t) { return !t->IsActive(); });
}

}  // namespace ludo
