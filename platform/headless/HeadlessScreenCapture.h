#pragma once

#include <optional>
#include <utility>

#include "platform/ScreenCapture.h"
#include "platform/engine/Picture.h"

namespace ludo {

// The screen capture of tests and the headless shell: it answers every capture with the picture it was
// given (or fails while it has none) and counts the captures asked of it.
class HeadlessScreenCapture : public ScreenCapture {
  public:
    HeadlessScreenCapture() = default;
    explicit HeadlessScreenCapture(Picture picture) : picture_(std::move(picture)) {}

    bool Capture(Picture& out) override;

    // The picture later captures answer with; none makes them fail.
    void SetPicture(Picture picture) { picture_ = std::move(picture); }
    void ClearPicture() { picture_.reset(); }
    int CaptureCount() const { return captures_; }

  private:
    std::optional<Picture> picture_;
    int captures_ = 0;
};

}  // namespace ludo
