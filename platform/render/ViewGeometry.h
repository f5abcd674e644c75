#pragma once

#include <cairo.h>

namespace ludo {

class ViewObject;

// The transforms shared by drawing and hit-testing, so that a tap lands on what the player sees.
// An object's matrix maps its local space (y up, origin at its pivot) to device pixels: its parent's
// matrix, then its position, its rotation about the pivot and its scale. Its content (art and text)
// is drawn in a y-down space, the usual one for pictures, where its rectangle is ContentRect().
class ViewGeometry {
  public:
    struct Rect {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    static cairo_matrix_t ObjectMatrix(const cairo_matrix_t& parent, const ViewObject& object);
    static cairo_matrix_t ContentMatrix(const cairo_matrix_t& object);
    static Rect ContentRect(const ViewObject& object);
    // Whether a device pixel falls in the object's rectangle under its content matrix.
    static bool Contains(const cairo_matrix_t& content, const Rect& rect, double deviceX, double deviceY);
    // True when the matrix only scales (by positive factors) and moves, so pictures can be pinned to
    // whole device pixels.
    static bool IsAxisAligned(const cairo_matrix_t& matrix);
    // The device-pixel box that a rectangle under a matrix covers.
    static Rect DeviceBounds(const cairo_matrix_t& matrix, const Rect& rect);
};

}  // namespace ludo
