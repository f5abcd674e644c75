/*
 * Rounds fractional device rectangles to whole-pixel boxes, combines such boxes, and adds a few
 * vector shapes to a cairo context. The functions keep no state of their own. Box edges pass
 * through Whole before any integer arithmetic, and a box is stored as a corner and a size, so its
 * right and bottom edges are exclusive. ClipFill leaves its clip on the context, where it stays
 * until the caller restores the saved state.
 */
#include "platform/render/CairoShapes.h"

#include <algorithm>
#include <cmath>

namespace ludo {

namespace {

// Device coordinates as whole pixels, kept within a range that no target reaches, so that an object
// scaled to nothing or far off the screen cannot overflow them; not a number lands on the origin.
int Whole(double value) {
    constexpr double kFar = 1 << 24;
    // NaN is tested first because clamp lets it through and converting it to int is undefined. The
    // cap of 16777216 leaves room for the subtractions made later: two capped edges differ by at
    // most twice that, well inside an int.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kFar, kFar));
}

// Placeholder and PlaceholderReach share this width, so the measured reach matches the stroke: 3
// for a 100 x 200 rectangle, 1 for a 20 x 20 one.
double PlaceholderLine(const ViewGeometry::Rect& rect) {
    return std::max(1.0, std::min(rect.width, rect.height) * 0.03);
}

}  // namespace

cairo_rectangle_int_t CairoShapes::Pin(const ViewGeometry::Rect& device) {
    const int left = Whole(std::round(device.x));
    const int top = Whole(std::round(device.y));
    // The far edge is rounded, not the size, so rectangles that share an edge still share it
    // afterwards. With x 0.4 and width 10.2 the box runs from 0 to 11, and a neighbour starting at
    // 10.6 starts at 11.
    const int right = Whole(std::round(device.x + device.width));
    const int bottom = Whole(std::round(device.y + device.height));
    return {left, top, right - left, bottom - top};
}

cairo_rectangle_int_t CairoShapes::Cover(const ViewGeometry::Rect& device, int margin) {
    const int left = Whole(std::floor(device.x)) - margin;
    const int top = Whole(std::floor(device.y)) - margin;
    // Rounding outwards keeps partly touched pixels: x 2.3 and width 4 with margin 1 give 1 to 8.
    const int right = Whole(std::ceil(device.x + device.width)) + margin;
    const int bottom = Whole(std::ceil(device.y + device.height)) + margin;
    return {left, top, right - left, bottom - top};
}

cairo_rectangle_int_t CairoShapes::Union(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    // An empty box still has a position, and the {0, 0, 0, 0} that Intersect returns would stretch
    // the result to the origin.
    if (Empty(a)) {
        return b;
    }
    if (Empty(b)) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

cairo_rectangle_int_t CairoShapes::Intersect(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Boxes that only touch, such as 0 to 10 and 10 to 20, count as disjoint, and negative sizes
    // never get out.
    if (right <= left || bottom <= top) {
        return {0, 0, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

void CairoShapes::ClipFill(cairo_t* cr, const Image& image, const ViewGeometry::Rect& rect) {
    const double fill = std::clamp(static_cast<double>(image.fillAmount), 0.0, 1.0);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        cairo_rectangle(cr, rect.x, rect.y, rect.width * fill, rect.height);
    } else {
        // Content space points down, so growing angles turn clockwise on the screen.
        const double cx = rect.x + rect.width / 2;
        const double cy = rect.y + rect.height / 2;
        // The full diagonal puts the arc outside the rectangle whatever its shape, so only the
        // wedge's straight sides cut into it.
        const double radius = std::hypot(rect.width, rect.height);
        // Starts at twelve o'clock; a fill of 0.25 ends at three o'clock.
        const double start = -M_PI / 2;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, start, start + 2 * M_PI * fill);
        cairo_close_path(cr);
    }
    cairo_clip(cr);
}

void CairoShapes::RoundedRectangle(cairo_t* cr, const ViewGeometry::Rect& rect, double radius) {
    // Keeps opposite corners from overlapping: radius 30 on a 100 x 20 rectangle becomes 10,
    // giving round ends.
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    const double l = rect.x;
    const double t = rect.y;
    const double r = rect.x + rect.width;
    const double b = rect.y + rect.height;
    // Drops the current point, which the first arc would otherwise join with a line. The later
    // arcs rely on that joining for the right, bottom and left sides; closing the path draws the
    // top.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void CairoShapes::Placeholder(cairo_t* cr, const ViewGeometry::Rect& rect, double alpha) {
    RoundedRectangle(cr, rect, std::min(rect.width, rect.height) * 0.15);
    cairo_set_source_rgba(cr, 0.62, 0.64, 0.68, 0.45 * alpha);
    // The path is preserved because the stroke below outlines the same shape.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 0.86, 0.88, 0.5 * alpha);
    cairo_set_line_width(cr, PlaceholderLine(rect));
    cairo_stroke(cr);
}

double CairoShapes::PlaceholderReach(const ViewGeometry::Rect& rect) {
    return PlaceholderLine(rect) / 2;
}

}  // namespace ludo
