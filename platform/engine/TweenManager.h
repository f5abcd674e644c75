#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/FrameTimes.h"
#include "platform/engine/Tween.h"
#include "platform/engine/TweenHandle.h"

namespace ludo {

// The running tweens of one frame loop, advanced once per frame in the tween step.
class TweenManager {
  public:
    explicit TweenManager(const FrameTimes& times) : times_(times) {}

    TweenHandle Add(std::shared_ptr<Tween> tween);
    // Kills every tween on the target (an object or a component); with `complete` they jump to their end.
    std::size_t KillAll(const void* target, bool complete = false);
    std::size_t Count() const;
    std::size_t CountOf(const void* target) const;

    void Run();

  private:
    const FrameTimes& times_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    bool running_ = false;
};

}  // namespace ludo
