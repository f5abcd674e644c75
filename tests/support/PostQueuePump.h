#pragma once

#include <chrono>
#include <functional>

#include "platform/engine/PostQueue.h"

namespace ludo {

// Plays the main loop in tests that wait for a real network peer: drains the post queue until a
// condition holds or a generous deadline passes.
class PostQueuePump {
  public:
    static bool DrainUntil(PostQueue& queue, const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Drains for a while regardless, for waits where nothing should happen.
    static void DrainFor(PostQueue& queue, std::chrono::milliseconds duration);
};

}  // namespace ludo
