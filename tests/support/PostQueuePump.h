#pragma once

#include <chrono>
#include <functional>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"

namespace ludo {

// Plays the main loop in tests that wait for a real network peer: drains the post queue until a
// condition holds or a generous deadline passes.
class PostQueuePump {
  public:
    static bool DrainUntil(PostQueue& queue, const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Drains for a while regardless, for waits where nothing should happen.
    static void DrainFor(PostQueue& queue, std::chrono::milliseconds duration);
    // Starts an AmqpClient operation whose completions are posted to `queue` and drains until it
    // completes; a completion that never comes is a failure.
    static AmqpResult Await(PostQueue& queue, const std::function<void(AmqpClient::Done)>& start);
};

}  // namespace ludo
