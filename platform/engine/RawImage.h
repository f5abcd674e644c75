#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Picture.h"

namespace ludo {

// A picture drawn as it is (a downloaded profile picture, a screen capture).
class RawImage : public Behaviour {
  public:
    std::shared_ptr<const Picture> texture;
    Color color;
};

}  // namespace ludo
