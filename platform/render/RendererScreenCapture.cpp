/*
 * Captures the screen by having the view renderer draw the loop's views into a picture, at the
 * size its size source reports.
 */
#include "platform/render/RendererScreenCapture.h"

#include <utility>

#include "platform/render/ViewRenderer.h"

namespace ludo {

RendererScreenCapture::RendererScreenCapture(ViewRenderer& renderer, FrameLoop& loop, SizeSource size)
    : renderer_(renderer), loop_(loop), size_(std::move(size)) {}

bool RendererScreenCapture::Capture(Picture& out) {
    const Size size = size_ ? size_() : Size{};
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    // Rendering into a local leaves `out` untouched when the capture fails.
    Picture picture;
    if (!renderer_.RenderToPicture(loop_, size.width, size.height, picture)) {
        return false;
    }
    out = std::move(picture);
    return true;
}

}  // namespace ludo
