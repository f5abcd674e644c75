#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace ludo {

// A text on screen. The text is kept exactly as written, rich-text tags included ("<#FBC02D>",
// "</color>", "<size=22>"); the renderer interprets the tags.
class TextLabel : public Behaviour {
  public:
    std::string text;
    Color color;
    float fontSize = 36;
};

}  // namespace ludo
