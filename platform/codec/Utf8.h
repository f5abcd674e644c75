#pragma once

#include <string>
#include <string_view>

namespace ludo {

// UTF-8 checks and repair. Text from the wire is decoded the forgiving way: every invalid sequence
// becomes U+FFFD instead of failing the whole text.
class Utf8 {
  public:
    static bool IsValid(std::string_view text);
    // A copy of `text` with each invalid sequence replaced by U+FFFD.
    static std::string Repair(std::string_view text);
    // Repairs `text` in place; leaves a valid text (the usual case) untouched without copying.
    static void RepairInPlace(std::string& text);
};

}  // namespace ludo
