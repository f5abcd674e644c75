/*
 * Each pending timer sits in two maps: timers_, ordered by time and id, whose front RunDue and
 * NextDue read, and due_, which gives Cancel the time it needs to rebuild that key.
 */
#include "devserver/TimerQueue.h"

namespace ludo::devserver {

TimerQueue::Id TimerQueue::At(double time, Callback callback) {
    Id id = next_++;
    timers_.emplace(std::pair<double, Id>(time, id), std::move(callback));
    due_.emplace(id, time);
    return id;
}

void TimerQueue::Cancel(Id id) {
    auto known = due_.find(id);
    if (known == due_.end()) {
        return;
    }
    timers_.erase({known->second, id});
    due_.erase(known);
}

std::size_t TimerQueue::RunDue(double now) {
    std::size_t ran = 0;
    while (!timers_.empty() && timers_.begin()->first.first <= now) {
        auto first = timers_.begin();
        // Both entries go before the callback runs, so it may set or cancel timers itself.
        Callback callback = std::move(first->second);
        due_.erase(first->first.second);
        timers_.erase(first);
        callback();
        ++ran;
    }
    return ran;
}

std::optional<double> TimerQueue::NextDue() const {
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_.begin()->first.first;
}

}  // namespace ludo::devserver
