#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"

namespace ludo {

// A sprite drawn in the object's rectangle, tinted by a colour. The fill amount (0 to 1) shows part of
// the sprite, as the turn timers' rings do.
class Image : public Behaviour {
  public:
    // How a fill amount below 1 cuts the sprite: a wedge that starts at the top and grows clockwise
    // (the timers' rings), or a bar that grows from the left edge (progress bars).
    enum class FillMethod { Radial, Horizontal };
    // The outline the image is cut to: its rectangle, or the circle inside it (avatars in round frames,
    // whatever the shape of the picture that comes).
    enum class Mask { None, Circle };

    Sprite sprite;
    Color color;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Radial;
    bool preserveAspect = false;
    Mask mask = Mask::None;
};

}  // namespace ludo
