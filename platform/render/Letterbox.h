#pragma once

#include <cairo.h>

#include "platform/engine/Vector.h"

namespace ludo {

// Where the layout (the screen the scenes are built for, 1080 x 1920 portrait) lands on a target of
// another size: scaled to fit whole and centred, with bars on the two sides that are left over.
//
// The layout's coordinates are those of the view tree: pixels with the origin at the bottom left corner
// and y pointing up. The target's are device pixels with the origin at the top left and y pointing down.
struct Letterbox {
    Vec2 layout{1080, 1920};
    int targetWidth = 1080;
    int targetHeight = 1920;
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;

    static Letterbox Fit(Vec2 layout, int targetWidth, int targetHeight);

    // Maps layout coordinates to device pixels; view objects' matrices are built on this one.
    cairo_matrix_t LayoutMatrix() const;
    // The layout point under a device pixel (it may lie outside the layout, in a bar).
    Vec2 ToLayout(double deviceX, double deviceY) const;
};

}  // namespace ludo
