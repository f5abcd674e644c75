#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace ludo {

// Runs one step of the frame loop (a posted job, a delayed call, an update, a routine step, a tween
// step) so that an exception thrown by it ends only that step: it is logged with what `describe`
// returns, and the rest of the frame goes on. `describe` is called only when the step threw. Returns
// false when it did.
template <class Call, class Describe>
bool RunIsolated(Call&& call, Describe&& describe) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(std::string(describe()) + " stopped by an exception: " + error.what());
    } catch (...) {
        Log::Exception(std::string(describe()) + " stopped by an exception of unknown type");
    }
    return false;
}

}  // namespace ludo
