#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Routine.h"

namespace ludo {

// One started routine chain: the outermost coroutine, the innermost one that is suspended, what it
// waits for and the behaviour that owns it.
struct RoutineTask {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle current;
    RoutineWait wait;
    long long armedFrame = 0;
    const Behaviour* owner = nullptr;
    std::weak_ptr<const void> ownerAlive;
    bool running = false;
    bool stopped = false;
    bool dead = false;
};

}  // namespace ludo
