#pragma once

#include "platform/engine/Picture.h"

namespace ludo {

// Captures what is on the screen at this moment into a picture: the game freezes its last frame under an
// overlay while the lobby scene takes its place. The renderer of a shell fills it; without a renderer
// there is nothing to capture.
class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;

    // Fills `out` with the current screen and returns true; returns false (leaving `out` as it was)
    // when nothing could be captured.
    virtual bool Capture(Picture& out) = 0;
};

}  // namespace ludo
