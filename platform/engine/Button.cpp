#include "platform/engine/Button.h"

#include "platform/engine/ViewObject.h"

namespace ludo {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) {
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
