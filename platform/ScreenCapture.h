#pragma once

namespace ludo {

struct Picture;

// Captures what the screen shows right now into a picture, for the overlay that freezes the last frame
// while the app changes scene. Called on the main loop after the frame has been laid out.
class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Fills `out` with the screen's pixels; false (and `out` untouched) when no picture can be had.
    virtual bool Capture(Picture& out) = 0;
};

}  // namespace ludo
