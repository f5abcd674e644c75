#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FrameTimes.h"

namespace ludo {

class Behaviour;

// Calls scheduled by name on a behaviour after a delay in game seconds ("Invoke"). A call is due in
// the first frame after the one that scheduled it in which game time has reached its deadline; calls
// due in the same frame run in deadline order, then in the order they were scheduled.
class InvokeScheduler {
  public:
    explicit InvokeScheduler(const FrameTimes& times) : times_(times) {}

    // A negative interval schedules a single call; otherwise the call repeats every interval seconds.
    void Schedule(const Behaviour& owner, const std::string& name, double delay, double interval,
                  std::function<void()> call);
    void Cancel(const Behaviour& owner, const std::string& name);
    void CancelAll(const Behaviour& owner);
    bool IsPending(const Behaviour& owner, const std::string& name) const;
    bool IsPending(const Behaviour& owner) const;
    std::size_t Count() const;

    void RunDue();

  private:
    struct Entry {
        const Behaviour* owner = nullptr;
        std::weak_ptr<const void> ownerAlive;
        std::string name;
        double deadline = 0;
        double interval = -1;
        std::uint64_t order = 0;
        long long armedFrame = 0;
        std::function<void()> call;
        bool cancelled = false;
    };

    bool IsDue(const Entry& entry) const;
    void Compact();

    const FrameTimes& times_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextOrder_ = 0;
    int running_ = 0;
};

}  // namespace ludo
