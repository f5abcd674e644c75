#pragma once

#include <functional>

#include "platform/ScreenCapture.h"

namespace ludo {

class FrameLoop;
class ViewRenderer;

// The screen capture of the shells that draw: it renders the current view tree at the size the screen
// has now (the window's, or the size a headless run was given) into the picture.
class RendererScreenCapture : public ScreenCapture {
  public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    using SizeSource = std::function<Size()>;

    RendererScreenCapture(ViewRenderer& renderer, FrameLoop& loop, SizeSource size);

    bool Capture(Picture& out) override;

  private:
    ViewRenderer& renderer_;
    FrameLoop& loop_;
    SizeSource size_;
};

}  // namespace ludo
