#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/RunIsolated.h"

namespace ludo {

namespace {
// Frame times are sums of float steps; a deadline that lands on a frame boundary must count as reached.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // A frame's destructor may start a routine, which grows the list: walk it by index.
    ++walking_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.dead && task.root) {
            task.dead = true;
            std::exchange(task.root, {}).destroy();
        }
    }
}

std::uint64_t RoutineScheduler::Start(const Behaviour& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return 0;
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->root = handle;
    task->current = handle;
    task->owner = &owner;
    task->ownerAlive = owner.weak_from_this();
    handle.promise().task = task.get();
    RoutineTask& started = *task;
    tasks_.push_back(std::move(task));
    ++walking_;
    Resume(started);
    --walking_;
    std::uint64_t id = started.dead ? 0 : started.id;
    Compact();
    return id;
}

// Killing a chain destroys its frames, whose destructors may start routines and so grow the list:
// both stops walk it by index.
void RoutineScheduler::Stop(std::uint64_t id) {
    ++walking_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.id == id && !task.dead) {
            Kill(task);
        }
    }
    --walking_;
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    ++walking_;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = *tasks_[i];
        if (task.owner == &owner && !task.dead) {
            Kill(task);
        }
    }
    --walking_;
    Compact();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [id](const auto& task) { return task->id == id && !task->dead && !task->stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return std::count_if(tasks_.begin(), tasks_.end(),
                         [](const auto& task) { return !task->dead && !task->stopped; });
}

std::size_t RoutineScheduler::CountOf(const Behaviour& owner) const {
    return std::count_if(tasks_.begin(), tasks_.end(), [&owner](const auto& task) {
        return task->owner == &owner && !task->dead && !task->stopped;
    });
}

void RoutineScheduler::Arm(RoutineTask& task, RoutineWait wait) {
    task.armedFrame = times_.frame;
    switch (wait.kind) {
        case RoutineWait::Kind::GameTime:
            wait.deadline += times_.gameTime;
            break;
        case RoutineWait::Kind::RealTime:
            wait.deadline += times_.realTime;
            break;
        case RoutineWait::Kind::EndOfFrame:
            wait.frame = inEndOfFrame_ ? times_.frame + 1 : times_.frame;
            break;
        default:
            break;
    }
    task.wait = std::move(wait);
}

bool RoutineScheduler::IsDue(RoutineTask& task, bool endOfFrame) {
    const RoutineWait& wait = task.wait;
    if (endOfFrame) {
        return wait.kind == RoutineWait::Kind::EndOfFrame && times_.frame >= wait.frame;
    }
    if (times_.frame <= task.armedFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::GameTime:
            return times_.gameTime + kTimeTolerance >= wait.deadline;
        case RoutineWait::Kind::RealTime:
            return times_.realTime + kTimeTolerance >= wait.deadline;
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Until:
            return ConditionHolds(task);
        case RoutineWait::Kind::EndOfFrame:
        case RoutineWait::Kind::None:
            return false;
    }
    return false;
}

// The condition is user code and may stop its own chain or throw. While it runs the chain counts as
// running, so that a stop from inside only marks it and its frames (which the condition may still be
// using) outlive the call; the stop takes effect right after.
bool RoutineScheduler::ConditionHolds(RoutineTask& task) {
    if (!task.wait.until) {
        return true;
    }
    bool holds = false;
    task.running = true;
    const bool ran =
        RunIsolated([&] { holds = task.wait.until(); }, [] { return "A routine's wait condition"; });
    task.running = false;
    if (!ran) {
        task.stopped = true;
    }
    if (task.stopped) {
        Kill(task);
        return false;
    }
    return holds;
}

void RoutineScheduler::RunDue() {
    ResumeDue(false);
}

void RoutineScheduler::RunEndOfFrame() {
    inEndOfFrame_ = true;
    ResumeDue(true);
    inEndOfFrame_ = false;
}

// Routines started during the walk wait for the next one.
void RoutineScheduler::ResumeDue(bool endOfFrame) {
    ++walking_;
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.dead && !task.running && IsDue(task, endOfFrame)) {
            Resume(task);
        }
    }
    --walking_;
    Compact();
}

bool RoutineScheduler::ChainTouchesGoneOwner(const RoutineTask& task) {
    auto owner = task.ownerAlive.lock();
    if (!owner || task.owner->IsDestroyed()) {
        return true;
    }
    for (Routine::Handle h = task.current; h; h = h.promise().parent) {
        if (h.promise().BoundOwnerGone()) {
            return true;
        }
    }
    return false;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.dead || !task.current) {
        return;
    }
    if (ChainTouchesGoneOwner(task)) {
        Kill(task);
        return;
    }
    task.wait = {};
    task.running = true;
    // Exceptions of the routine's body end that routine (its promise logs them); this catches what
    // escapes the resumption itself, which ends the whole chain.
    if (!RunIsolated([&task] { task.current.resume(); }, [] { return "A routine step"; })) {
        task.stopped = true;
    }
    task.running = false;
    if (task.stopped || task.root.done()) {
        Kill(task);
    }
}

void RoutineScheduler::Kill(RoutineTask& task) {
    if (task.running) {
        task.stopped = true;
        return;
    }
    if (task.dead) {
        return;
    }
    task.dead = true;
    Routine::Handle root = std::exchange(task.root, {});
    task.current = {};
    // Destroying the outermost frame destroys the routines it awaits, from the outside in.
    ++walking_;
    root.destroy();
    --walking_;
}

void RoutineScheduler::Compact() {
    if (walking_ > 0) {
        return;
    }
    std::erase_if(tasks_, [](const auto& task) { return task->dead; });
}

}  // namespace ludo
