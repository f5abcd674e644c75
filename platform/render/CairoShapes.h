#pragma once

#include <cairo.h>

#include "platform/engine/Image.h"
#include "platform/render/ViewGeometry.h"

namespace ludo {

// The few shapes and boxes the renderer draws and measures besides pictures.
class CairoShapes {
  public:
    // A device rectangle pinned to whole pixels, each edge to the nearest one.
    static cairo_rectangle_int_t Pin(const ViewGeometry::Rect& device);
    // The whole pixels a device rectangle touches, grown by `margin` pixels on every side.
    static cairo_rectangle_int_t Cover(const ViewGeometry::Rect& device, int margin);
    static cairo_rectangle_int_t Union(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b);
    static cairo_rectangle_int_t Intersect(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b);
    static bool Empty(const cairo_rectangle_int_t& box) { return box.width <= 0 || box.height <= 0; }

    // Clips to the part of `rect` that an image's fill amount shows.
    static void ClipFill(cairo_t* cr, const Image& image, const ViewGeometry::Rect& rect);
    static void RoundedRectangle(cairo_t* cr, const ViewGeometry::Rect& rect, double radius);
    // A sprite whose art is missing: a soft grey tile, so the layout stays readable and nothing flashes.
    static void Placeholder(cairo_t* cr, const ViewGeometry::Rect& rect, double alpha);
    // How far the placeholder's outline reaches past its rectangle, in the rectangle's units.
    static double PlaceholderReach(const ViewGeometry::Rect& rect);
};

}  // namespace ludo
