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
    enabled_ = enabled;
    if (awoken_ && !IsDestroyed() && Object().ActiveInHierarchy()) {
        Object().NotifyEnabledChanged(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && Object().ActiveInHierarchy();
}

std::uint64_t Behaviour::StartRoutine(Routine routine) {
    if (IsDestroyed() || !Object().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + Object().Name() + "' is inactive");
        return 0;
    }
    return Loop().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(std::uint64_t id) {
    Loop().Routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    Loop().Routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(std::uint64_t id) const {
    return Loop().Routines().IsRunning(id);
}

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> call) {
    if (IsDestroyed()) {
        return;
    }
    Loop().Invokes().Schedule(*this, name, delay, -1, std::move(call));
}

void Behaviour::InvokeRepeating(const std::string& name, double delay, double interval,
                                std::function<void()> call) {
    if (IsDestroyed()) {
        return;
    }
    Loop().Invokes().Schedule(*this, name, delay, interval, std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) {
    Loop().Invokes().Cancel(*this, name);
}

void Behaviour::CancelInvoke() {
    Loop().Invokes().CancelAll(*this);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return Loop().Invokes().IsPending(*this, name);
}

bool Behaviour::IsInvoking() const {
    return Loop().Invokes().IsPending(*this);
}

}  // namespace ludo
