#include "tests/support/PostQueuePump.h"

#include <thread>

namespace ludo {

bool PostQueuePump::DrainUntil(PostQueue& queue, const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        queue.Drain();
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

}  // namespace ludo
