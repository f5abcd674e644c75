#include "platform/engine/PostQueue.h"

#include <utility>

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
    for (auto& entry : batch) {
        if (entry.hasReceiver) {
            // Holding the receiver for the duration of the job keeps it from vanishing half-way.
            auto alive = entry.receiver.lock();
            if (!alive) {
                continue;
            }
            entry.job();
        } else {
            entry.job();
        }
        ++ran;
    }
    return ran;
}

std::size_t PostQueue::Pending() const {
    std::lock_guard guard(lock_);
    return entries_.size();
}

}  // namespace ludo
