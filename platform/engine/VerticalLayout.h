#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// Lines up the shown children of its object from its top edge downwards, as a list, each centred
// across, after the frame's updates. Disabling it leaves the children where they are.
class VerticalLayout : public Behaviour {
  public:
    float spacing = 0;
    // The list stands in the middle of the object instead of from its top edge, so that a panel whose
    // lines come and go keeps them centred.
    bool centred = false;

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace ludo
