/*
 * Holds the switch's state; taps and direct calls both change it through SetIsOn.
 */
#include "platform/engine/Toggle.h"

#include "platform/RunObserver.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) {
        return;
    }
    isOn_ = on;
    if (notify) {
        listeners_.Notify(on);
    }
}

bool Toggle::Click() {
    const bool taken = interactable && IsActiveAndEnabled();
    // Refused taps are reported too, before the flip, so the observer hears of the tap ahead of
    // the listeners.
    if (RunObserver* observer = RunObserver::Current()) {
        observer->OnTap(Object(), taken);
    }
    if (!taken) {
        return false;
    }
    SetIsOn(!isOn_);
    return true;
}

}  // namespace ludo
