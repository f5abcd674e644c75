/*
 * Tells whether a callback's target still lives, through one of two weak references. A null
 * pointer leaves both empty, so Alive falls through to false.
 */
#include "platform/engine/Owner.h"

#include "platform/engine/Component.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

Owner::Owner(const Component& component) : component_(component.weak_from_this()) {}

Owner::Owner(const Component* component) {
    if (component != nullptr) {
        component_ = component->weak_from_this();
    }
}

Owner::Owner(const ViewObject& object) : object_(object.weak_from_this()) {}

Owner::Owner(const ViewObject* object) {
    if (object != nullptr) {
        object_ = object->weak_from_this();
    }
}

bool Owner::Alive() const {
    if (auto component = component_.lock()) {
        // Shared pointers can keep a destroyed component in memory, so a successful lock isn't
        // enough.
        return !component->IsDestroyed() && component->HasObject();
    }
    if (auto object = object_.lock()) {
        return !object->IsDestroyed();
    }
    return false;
}

}  // namespace ludo
