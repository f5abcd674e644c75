#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// Lines up the shown children of its object from left to right, centred on the object, after the
// frame's updates. Disabling it leaves the children where they are.
class HorizontalLayout : public Behaviour {
  public:
    float spacing = 0;

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace ludo
