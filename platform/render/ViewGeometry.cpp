/*
 * Builds the matrices and rectangles that place an object on the screen, and answers where they
 * fall in device pixels. ObjectMatrix is chained from parent to child; ContentMatrix flips its
 * result for drawing and must not be passed on to children, or they would be flipped again.
 */
#include "platform/render/ViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ViewObject.h"

namespace ludo {

// Cairo applies the step added last to a point first: scale, then rotation, then position, then
// the parent.
cairo_matrix_t ViewGeometry::ObjectMatrix(const cairo_matrix_t& parent, const ViewObject& object) {
    cairo_matrix_t matrix = parent;
    const Vec3 position = object.LocalPosition();
    cairo_matrix_translate(&matrix, position.x, position.y);
    if (object.Rotation() != 0) {
        cairo_matrix_rotate(&matrix, object.Rotation() * M_PI / 180.0);
    }
    const Vec3 scale = object.LocalScale();
    if (scale.x != 1 || scale.y != 1) {
        cairo_matrix_scale(&matrix, scale.x, scale.y);
    }
    return matrix;
}

cairo_matrix_t ViewGeometry::ContentMatrix(const cairo_matrix_t& object) {
    cairo_matrix_t matrix = object;
    cairo_matrix_scale(&matrix, 1, -1);
    return matrix;
}

ViewGeometry::Rect ViewGeometry::ContentRect(const ViewObject& object) {
    const Vec2 size = object.Size();
    const Vec2 pivot = object.Pivot();
    // A 200 x 100 object with pivot (0.5, 0.25) gets x = -100 and y = -75: the pivot counts from
    // the bottom, the rectangle from the top.
    return {-pivot.x * size.x, -(1 - pivot.y) * size.y, size.x, size.y};
}

bool ViewGeometry::Contains(const cairo_matrix_t& content, const Rect& rect, double deviceX, double deviceY) {
    cairo_matrix_t inverse = content;
    // An object scaled to nothing has no inverse and contains no point.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    double x = deviceX;
    double y = deviceY;
    cairo_matrix_transform_point(&inverse, &x, &y);
    // Right and bottom edges are excluded, so neighbours that share an edge do not both contain a
    // point on it.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

bool ViewGeometry::IsAxisAligned(const cairo_matrix_t& matrix) {
    return matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0;
}

ViewGeometry::Rect ViewGeometry::DeviceBounds(const cairo_matrix_t& matrix, const Rect& rect) {
    // Rotation can make any corner the outermost, so all four are mapped.
    double xs[4] = {rect.x, rect.x + rect.width, rect.x, rect.x + rect.width};
    double ys[4] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
    for (int i = 0; i < 4; ++i) {
        cairo_matrix_transform_point(&matrix, &xs[i], &ys[i]);
    }
    const double left = *std::min_element(xs, xs + 4);
    const double right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4);
    const double bottom = *std::max_element(ys, ys + 4);
    return {left, top, right - left, bottom - top};
}

}  // namespace ludo
