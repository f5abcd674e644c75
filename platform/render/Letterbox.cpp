/*
 * Computes how a layout fits on a target and maps between the two. Fit sets the fields that
 * LayoutMatrix and ToLayout read, and a scale of 0 means that nothing is visible.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace ludo {

Letterbox Letterbox::Fit(Vec2 layout, int targetWidth, int targetHeight) {
    Letterbox box;
    box.layout = layout;
    box.targetWidth = std::max(targetWidth, 0);
    box.targetHeight = std::max(targetHeight, 0);
    if (layout.x <= 0 || layout.y <= 0) {
        box.scale = 0;
        return box;
    }
    // The tighter side decides: 1080 x 1920 on 1080 x 2400 gives scale 1 and bars of 240 above and
    // below.
    box.scale = std::min(box.targetWidth / static_cast<double>(layout.x),
                         box.targetHeight / static_cast<double>(layout.y));
    box.offsetX = (box.targetWidth - layout.x * box.scale) / 2;
    box.offsetY = (box.targetHeight - layout.y * box.scale) / 2;
    return box;
}

cairo_matrix_t Letterbox::LayoutMatrix() const {
    // device = offset + scale * (x, height - y)
    cairo_matrix_t matrix;
    // In that example layout y 0 lands on 2160 and y 1920 on 240.
    cairo_matrix_init(&matrix, scale, 0, 0, -scale, offsetX, offsetY + layout.y * scale);
    return matrix;
}

Vec2 Letterbox::ToLayout(double deviceX, double deviceY) const {
    // Avoids dividing by zero.
    if (scale <= 0) {
        return {};
    }
    return {static_cast<float>((deviceX - offsetX) / scale),
            static_cast<float>(layout.y - (deviceY - offsetY) / scale)};
}

}  // namespace ludo
