#pragma once

#include "platform/engine/Behaviour.h"

namespace ludo {

// Fades an object and everything under it together, and can make the group ignore taps.
class OpacityGroup : public Behaviour {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace ludo
