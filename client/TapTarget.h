#pragma once

#include <string>

namespace ludo {
class FrameLoop;
class ViewObject;
}  // namespace ludo

// Finds what a "tap PATH" command taps: the first active, interactable button or toggle, in the order of
// a scene dump, whose path ends with PATH at a "/" boundary ("Seat0/dice_Obj" matches
// "GamePlayScene/Board/Seat0/dice_Obj", not ".../MySeat0/dice_Obj").
class TapTarget {
  public:
    static ludo::ViewObject* Find(ludo::FrameLoop& loop, const std::string& path);
    // Taps the object through the same handler a pointer uses. False when nothing took the tap.
    static bool Tap(ludo::ViewObject& object);
    static bool PathMatches(const std::string& fullPath, const std::string& suffix);
};
