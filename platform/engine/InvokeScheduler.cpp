/*
 * Keeps delayed calls as shared entries in one list and runs those that have come due each time
 * RunDue is called. Cancelling only flags an entry; Compact erases flagged ones, but not during a
 * run. The queries skip flagged entries, so a cancelled call stops counting at once.
 */
#include "platform/engine/InvokeScheduler.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/RunIsolated.h"

namespace ludo {

namespace {
// Absorbs rounding in the game time: at 0.9999999 a deadline of 1.0 already counts as reached.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void InvokeScheduler::Schedule(const Behaviour& owner, const std::string& name, double delay, double interval,
                               std::function<void()> call) {
    auto entry = std::make_shared<Entry>();
    entry->owner = &owner;
    entry->ownerAlive = owner.weak_from_this();
    entry->name = name;
    // A negative delay counts as zero; such a call still waits for a later frame, because IsDue
    // compares armedFrame.
    entry->deadline = times_.gameTime + std::max(0.0, delay);
    entry->interval = interval;
    entry->order = nextOrder_++;
    entry->armedFrame = times_.frame;
    entry->call = std::move(call);
    entries_.push_back(std::move(entry));
}

void InvokeScheduler::Cancel(const Behaviour& owner, const std::string& name) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && entry->name == name) {
            entry->cancelled = true;
        }
    }
    Compact();
}

void InvokeScheduler::CancelAll(const Behaviour& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner) {
            entry->cancelled = true;
        }
    }
    Compact();
}

bool InvokeScheduler::IsPending(const Behaviour& owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->owner == &owner && !entry->cancelled && entry->name == name;
    });
}

bool InvokeScheduler::IsPending(const Behaviour& owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->owner == &owner && !entry->cancelled; });
}

std::size_t InvokeScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& entry) { return !entry->cancelled; });
}

bool InvokeScheduler::IsDue(const Entry& entry) const {
    return !entry.cancelled && times_.frame > entry.armedFrame &&
           times_.gameTime + kTimeTolerance >= entry.deadline;
}

void InvokeScheduler::RunDue() {
    // The batch holds its own shared pointers, so a call may schedule others and grow entries_
    // without disturbing the walk.
    std::vector<std::shared_ptr<Entry>> due;
    for (const auto& entry : entries_) {
        if (IsDue(*entry)) {
            due.push_back(entry);
        }
    }
    if (due.empty()) {
        return;
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->deadline != b->deadline ? a->deadline < b->deadline : a->order < b->order;
    });
    ++running_;
    for (const auto& entry : due) {
        // An earlier call of this frame may have cancelled this one or destroyed its owner.
        auto owner = entry->ownerAlive.lock();
        if (entry->cancelled || !owner || entry->owner->IsDestroyed()) {
            entry->cancelled = true;
            continue;
        }
        if (entry->interval >= 0) {
            // The next deadline builds on the old one, not on the current time, so repeats don't
            // drift: due at 2.0 with interval 0.5 but run at 2.1, the call is next due at 2.5. The
            // minimum step moves the deadline on even for interval 0, and armedFrame limits a late
            // repeat to one run per frame.
            entry->deadline += std::max(entry->interval, 1e-9);
            entry->armedFrame = times_.frame;
        } else {
            // Flagged before it runs, a single call is no longer pending inside itself and can
            // schedule its own name again.
            entry->cancelled = true;
        }
        auto call = entry->call;
        RunIsolated(call, [&entry] { return "The delayed call '" + entry->name + "'"; });
    }
    --running_;
    Compact();
}

void InvokeScheduler::Compact() {
    if (running_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->cancelled; });
}

}  // namespace ludo
