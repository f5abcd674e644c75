/*
 * Drains a post queue in short steps until a condition holds, testing it before the deadline so
 * that even a zero timeout drains and checks once.
 */
#include "tests/support/PostQueueWait.h"

#include <thread>

namespace ludo {

bool DrainUntil(PostQueue& queue, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        queue.Drain();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace ludo
