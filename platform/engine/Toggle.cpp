#include "platform/engine/Toggle.h"

#include "platform/engine/ViewObject.h"

namespace ludo {

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) {
        return;
    }
    isOn_ = on;
    if (notify) {
        const auto handlers = handlers_;
        for (const auto& handler : handlers) {
            if (handler) {
                handler(on);
            }
        }
    }
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    SetIsOn(!isOn_);
    return true;
}

}  // namespace ludo
