#pragma once

#include "platform/engine/PostQueue.h"

#include <chrono>
#include <functional>

namespace ludo {

// Drains `queue` as the main loop would until `done` holds or `timeout` of real time has passed; for
// tests that wait on real network work. Returns whether `done` held.
bool DrainUntil(PostQueue& queue, const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace ludo
