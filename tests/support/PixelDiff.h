#pragma once

#include <cairo.h>

#include <string>

namespace ludo::testing {

// Where two pictures of the same size differ, for tests that want them equal pixel for pixel or within
// a small tolerance per channel: pixman filters a turned or scaled picture from the first pixel of each
// span it composites, so a part drawn under a clip can differ from the whole drawing by a unit or two.
class PixelDiff {
  public:
    struct Result {
        long differing = 0;
        // The first differing pixel, top row first, and its two values.
        int x = -1;
        int y = -1;
        unsigned expected = 0;
        unsigned actual = 0;
        bool sameSize = true;

        bool Same() const { return sameSize && differing == 0; }
        std::string Describe() const;
    };

    // Pixels whose channels all lie within `tolerance` of each other count as the same.
    static Result Compare(cairo_surface_t* expected, cairo_surface_t* actual, int tolerance = 0);
};

}  // namespace ludo::testing
