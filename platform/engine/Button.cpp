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
    // A handler may change the list (a button that rewires itself); run the list as it was.
    const auto handlers = handlers_;
    for (const auto& handler : handlers) {
        if (handler) {
            handler();
        }
    }
    return true;
}

}  // namespace ludo
