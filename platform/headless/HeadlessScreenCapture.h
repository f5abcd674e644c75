#pragma once

#include "platform/ScreenCapture.h"

namespace ludo {

// A screen capture for tests and the headless shell: it answers every capture with the picture it was
// given, or fails while it has none (or is told to fail), and counts the captures asked of it.
class HeadlessScreenCapture : public ScreenCapture {
  public:
    Picture picture;
    bool fail = false;

    bool Capture(Picture& out) override;

    int CaptureCount() const { return captures_; }

  private:
    int captures_ = 0;
};

}  // namespace ludo
