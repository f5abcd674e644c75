#pragma once

#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Toggle.h"
#include "platform/render/Letterbox.h"

namespace ludo {

class FrameLoop;
class ViewObject;

// Turns pointer presses and releases on the screen into taps on the view tree. The topmost object
// under the pointer that takes taps (an image, a raw image, a button or a toggle that is shown) is hit;
// the tap goes to the nearest button or toggle on it or above it in the tree, through the same Click a
// scripted tap uses. A press and a release on the same control make a tap, as on a phone; a
// non-interactable control, or one in a group that is not interactable, swallows the tap.
class PointerInput {
  public:
    struct Target {
        Handle<Button> button;
        Handle<Toggle> toggle;
        bool Empty() const { return !button.Get() && !toggle.Get(); }
    };

    explicit PointerInput(FrameLoop& loop) : loop_(loop) {}

    // Device pixels of a target of the letterbox's size.
    void Press(const Letterbox& box, double x, double y);
    // True when the release made a tap that a control took.
    bool Release(const Letterbox& box, double x, double y);
    void Cancel() { pressed_ = {}; }

    // The control that a tap at this device pixel would reach; empty when none would.
    Target HitTest(const Letterbox& box, double x, double y) const;

  private:
    FrameLoop& loop_;
    Target pressed_;
};

}  // namespace ludo
