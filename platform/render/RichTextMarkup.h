#pragma once

#include <string>
#include <string_view>

namespace ludo {

// Turns a label's rich text into pango markup. The tags the game writes are "<#RRGGBB>" and
// "<#RRGGBBAA>" (closed by "</color>"), "<size=N>" in layout pixels (closed by "</size>") and
// "<b>" ("</b>"); everything else, other tags included, is shown as written. Tags need not nest: a
// closing tag closes its own kind and reopens what was opened after it, so the markup is always valid.
// A closing tag with nothing of its kind open is dropped, and tags left open end with the text.
class RichTextMarkup {
  public:
    static std::string ToPango(std::string_view text);
};

}  // namespace ludo
