/*
 * Reports each tap to the run observer, taken or not, before the listeners run and can change the
 * button's state.
 */
#include "platform/engine/Button.h"

#include "platform/RunObserver.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

bool Button::Click() {
    const bool taken = interactable && IsActiveAndEnabled();
    if (RunObserver* observer = RunObserver::Current()) {
        observer->OnTap(Object(), taken);
    }
    if (!taken) {
        return false;
    }
    listeners_.Notify();
    return true;
}

}  // namespace ludo
