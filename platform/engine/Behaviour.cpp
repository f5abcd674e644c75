/*
 * Keeps a behaviour's enabled flag and passes its routines and delayed calls on to the frame
 * loop's schedulers. The behaviour passes itself as the owner when it starts work, so that all of
 * its work can be stopped or queried together. Each scheduler call is guarded by a check that the
 * object still exists.
 */
#include "platform/engine/Behaviour.h"

#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/InvokeScheduler.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // The flag changes before the notification, so code that runs from it reads the new state.
    // Before awakening, or under an inactive object, only the flag changes.
    enabled_ = enabled;
    if (awoken_ && !IsDestroyed() && Object().ActiveInHierarchy()) {
        Object().NotifyEnabledChanged(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    // IsDestroyed is tested first so that Object() is not reached for a destroyed behaviour.
    return enabled_ && !IsDestroyed() && Object().ActiveInHierarchy();
}

// The calls below are often made from destructors and late callbacks, after the object may be gone.
// A behaviour without an object has had its routines stopped and its delayed calls cancelled when it
// was destroyed, so there is nothing left for them to do.

std::uint64_t Behaviour::StartRoutine(Routine routine) {
    // This case stands apart from the next because that message needs the object's name. Both
    // return 0 for a routine that did not start.
    if (!HasObject()) {
        Log::Error("Routine couldn't be started because its object is gone");
        return 0;
    }
    // Only the object's activity is tested here, not enabled_, so a disabled behaviour passes this
    // check.
    if (IsDestroyed() || !Object().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + Object().Name() + "' is inactive");
        return 0;
    }
    return Loop().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(std::uint64_t id) {
    // Only HasObject is tested, not IsDestroyed, so work can still be stopped while the behaviour
    // is being destroyed.
    if (HasObject()) {
        Loop().Routines().Stop(id);
    }
}

void Behaviour::StopAllRoutines() {
    if (HasObject()) {
        Loop().Routines().StopAll(*this);
    }
}

bool Behaviour::IsRoutineRunning(std::uint64_t id) const {
    return HasObject() && Loop().Routines().IsRunning(id);
}

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> call) {
    // Unlike StartRoutine, an inactive object does not prevent scheduling, and a refused call is
    // dropped without a log.
    if (IsDestroyed() || !HasObject()) {
        return;
    }
    // The -1 stands where InvokeRepeating passes its interval; both share one Schedule.
    Loop().Invokes().Schedule(*this, name, delay, -1, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& name, double delay, double interval,
                                std::function<void()> call) {
    if (IsDestroyed() || !HasObject()) {
        return;
    }
    Loop().Invokes().Schedule(*this, name, delay, interval, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (HasObject()) {
        Loop().Invokes().Cancel(*this, name);
    }
}

void Behaviour::CancelInvoke() {
    if (HasObject()) {
        Loop().Invokes().CancelAll(*this);
    }
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return HasObject() && Loop().Invokes().IsPending(*this, name);
}

bool Behaviour::IsInvoking() const {
    // Without a name this asks about any pending call of this behaviour.
    return HasObject() && Loop().Invokes().IsPending(*this);
}

}  // namespace ludo
