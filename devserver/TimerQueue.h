#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace ludo::devserver {

// Callbacks due at moments of game time, run by the server's loop in the order they are due (and, for
// the same moment, the order they were set).
class TimerQueue {
  public:
    using Id = std::uint64_t;
    using Callback = std::function<void()>;

    Id At(double time, Callback callback);
    // Cancelling a timer that has run or was cancelled already does nothing; 0 is never an id.
    void Cancel(Id id);
    // Runs every timer due at `now`, including those that the callbacks set for `now` or earlier.
    std::size_t RunDue(double now);
    std::optional<double> NextDue() const;
    std::size_t Size() const { return timers_.size(); }

  private:
    std::map<std::pair<double, Id>, Callback> timers_;
    std::unordered_map<Id, double> due_;
    Id next_ = 1;
};

}  // namespace ludo::devserver
