/*
 * Passes jobs from posting threads to one loop thread, with a stop in two stages: Stop() sets
 * stopping_, and the Wait() that sees it sets stopped_, from which Post() refuses.
 */
#include "devserver/JobQueue.h"

#include <chrono>
#include <utility>

namespace ludo::devserver {

bool JobQueue::Post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        if (stopped_) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void JobQueue::Stop() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
}

void JobQueue::RunQueued() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard guard(lock_);
        // Swapping lets the jobs run without the lock, so a job may itself call Post(); what it
        // adds waits for the next RunQueued().
        batch.swap(jobs_);
    }
    for (auto& job : batch) {
        job();
    }
}

bool JobQueue::Wait(double seconds) {
    std::unique_lock guard(lock_);
    if (stopping_) {
        stopped_ = true;
        return false;
    }
    if (jobs_.empty() && seconds > 0) {
        wake_.wait_for(guard, std::chrono::duration<double>(seconds),
                       [&] { return stopping_ || !jobs_.empty(); });
    }
    // A stop that arrives during the wait still gives true here; the next call reports it.
    return true;
}

}  // namespace ludo::devserver
