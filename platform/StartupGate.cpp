#include "platform/StartupGate.h"

#include <condition_variable>
#include <mutex>

namespace ludo {

namespace {

struct GateState {
    std::mutex lock;
    std::condition_variable opened;
    bool closed = false;
    std::chrono::steady_clock::time_point closedAt;
};

GateState& State() {
    static GateState state;
    return state;
}

}  // namespace

void StartupGate::Close() {
    GateState& state = State();
    std::lock_guard guard(state.lock);
    state.closed = true;
    state.closedAt = std::chrono::steady_clock::now();
}

void StartupGate::Open() {
    GateState& state = State();
    {
        std::lock_guard guard(state.lock);
        state.closed = false;
    }
    state.opened.notify_all();
}

void StartupGate::Wait() {
    GateState& state = State();
    std::unique_lock guard(state.lock);
    state.opened.wait_until(guard, state.closedAt + kLongestHold, [&state] { return !state.closed; });
}

}  // namespace ludo
