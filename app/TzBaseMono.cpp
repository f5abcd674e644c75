/*
 * Switches the owning object on and off; Hide deactivates it before asking for its destruction.
 */
#include "app/TzBaseMono.h"

#include "platform/engine/ViewObject.h"

void TzBaseMono::Show() {
    Object().SetActive(true);
}

void TzBaseMono::Hide(bool isDestroy) {
    Object().SetActive(false);
    if (isDestroy) {
        Object().Destroy();
    }
}
