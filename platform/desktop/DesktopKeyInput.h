#pragma once

#include <set>

#include "platform/KeyInput.h"

namespace ludo {

// The window's keyboard as the frame loop sees it: a key pressed between two frames is down for the
// whole of the next frame and for no other, as a phone's back key is.
class DesktopKeyInput : public KeyInput {
  public:
    bool GetKeyDown(int keyCode) const override { return down_.contains(keyCode); }

    // From the window's key events.
    void KeyPressed(int keyCode) { pressed_.insert(keyCode); }
    // Called by the window right before it runs a frame.
    void BeginFrame();

  private:
    std::set<int> pressed_;
    std::set<int> down_;
};

}  // namespace ludo
