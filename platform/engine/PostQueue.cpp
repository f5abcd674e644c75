#include "platform/engine/PostQueue.h"

#include <utility>

#include "platform/engine/RunIsolated.h"

namespace ludo {

void PostQueue::Post(Job job) {
    std::lock_guard guard(lock_);
    entries_.push_back({false, {}, std::move(job)});
}

void PostQueue::Post(std::weak_ptr<const void> receiver, Job job) {
    std::lock_guard guard(lock_);
    entries_.push_back({true, std::move(receiver), std::move(job)});
}

std::size_t PostQueue::Drain() {
    std::vector<Entry> batch;
    {
        std::lock_guard guard(lock_);
        batch.swap(entries_);
    }
    std::size_t ran = 0;
    // A job that throws loses only itself: the jobs behind it are often completions that others wait
    // for, and a dropped one would leave its waiter stuck for good.
    for (auto& entry : batch) {
        // Holding the receiver for the duration of the job keeps it from vanishing half-way.
        std::shared_ptr<const void> alive;
        if (entry.hasReceiver) {
            alive = entry.receiver.lock();
            if (!alive) {
                continue;
            }
        }
        RunIsolated(entry.job, [] { return "A posted job"; });
        ++ran;
    }
    return ran;
}

std::size_t PostQueue::Pending() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

}  // namespace ludo
