#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"

namespace ludo {

// A sprite drawn in the object's rectangle, tinted by a colour. The fill amount (0 to 1) shows part of
// the sprite, as the turn timers' rings do.
class Image : public Behaviour {
  public:
    Sprite sprite;
    Color color;
    float fillAmount = 1;
    bool preserveAspect = false;
};

}  // namespace ludo
