#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/FrameTimes.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineTask.h"

namespace ludo {

// Runs the routines of one frame loop. A routine chain is resumed only on the main loop, only in the
// routine step (or the end-of-frame step for end-of-frame waits), and never after its owner is gone.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const FrameTimes& times) : times_(times) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over and runs it at once up to its first wait. Returns its id (0 when the
    // routine was empty or ended before its first wait).
    std::uint64_t Start(const Behaviour& owner, Routine routine);

    // Stopping a chain that is running right now takes effect when it next waits.
    void Stop(std::uint64_t id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t Count() const;
    std::size_t CountOf(const Behaviour& owner) const;

    void RunDue();
    void RunEndOfFrame();

    // Called by the waits of a suspending routine.
    void Arm(RoutineTask& task, RoutineWait wait);

  private:
    bool IsDue(RoutineTask& task, bool endOfFrame);
    bool ConditionHolds(RoutineTask& task);
    void Resume(RoutineTask& task);
    void Kill(RoutineTask& task);
    static bool ChainTouchesGoneOwner(const RoutineTask& task);
    void ResumeDue(bool endOfFrame);
    void Compact();

    const FrameTimes& times_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::uint64_t nextId_ = 1;
    int walking_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace ludo
