/*
 * Runs a post queue on the calling thread until a condition holds or time runs out. DrainFor and
 * Await both build on DrainUntil: the first passes a condition that never holds, the second waits
 * for a completion to fill a shared result.
 */
#include "tests/support/PostQueuePump.h"

#include <memory>
#include <optional>
#include <thread>

namespace ludo {

bool PostQueuePump::DrainUntil(PostQueue& queue, const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        queue.Drain();
        // Tested after the drain and before the clock, so even a zero timeout gets one drain and
        // one check.
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PostQueuePump::DrainFor(PostQueue& queue, std::chrono::milliseconds duration) {
    DrainUntil(
        queue, [] { return false; }, duration);
}

AmqpResult PostQueuePump::Await(PostQueue& queue, const std::function<void(AmqpClient::Done)>& start) {
    // Shared with the completion, which may still come after a time-out, when a later drain runs it.
    auto result = std::make_shared<std::optional<AmqpResult>>();
    start([result](const AmqpResult& r) { *result = r; });
    DrainUntil(queue, [&] { return result->has_value(); });
    return result->value_or(AmqpResult::Failure("no completion"));
}

}  // namespace ludo
