#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace ludo {

// A text on screen. The text is kept exactly as written, rich-text tags included ("<#FBC02D>",
// "</color>", "<size=22>"); the renderer interprets the tags.
class TextLabel : public Behaviour {
  public:
    // What a text too long for the label's width does: wraps onto more lines, or stays on one line per
    // paragraph and ends with an ellipsis (names beside an avatar, which must not run into it).
    enum class Overflow { Wrap, Ellipsis };
    enum class Alignment { Centre, Left, Right };

    std::string text;
    Color color;
    float fontSize = 36;
    Overflow overflow = Overflow::Wrap;
    Alignment alignment = Alignment::Centre;
    bool bold = false;
};

}  // namespace ludo
