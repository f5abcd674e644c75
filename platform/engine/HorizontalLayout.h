#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// Lines up the shown children of its object from left to right, centred on the object, after the
// frame's updates. Disabling it leaves the children where they are.
class HorizontalLayout : public Behaviour {
  public:
    float spacing = 0;
    // When above 0, the widest the row may grow: a longer row closes up, its children overlapping
    // evenly, so that a crowd stays on its spot and every child still shows a part of itself.
    float maxWidth = 0;

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace ludo
