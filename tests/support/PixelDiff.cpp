/*
 * Compares two Cairo image surfaces of 32-bit pixels and reports how many pixels differ, with the
 * place and values of the first. Compare turns away unequal sizes before it touches pixel data,
 * then walks both buffers and asks Near only about pixels that are not bit for bit equal. Describe
 * puts the result into one readable line.
 */
#include "tests/support/PixelDiff.h"

#include <cstdint>
#include <cstdio>

namespace ludo::testing {

namespace {

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    // The top byte is tested too, so alpha counts on ARGB32 surfaces. A gap equal to the tolerance
    // still passes: with 2, 0x10 is near 0x12 but not 0x13.
    for (int shift = 0; shift < 32; shift += 8) {
        const int delta = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (delta > tolerance || delta < -tolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace

PixelDiff::Result PixelDiff::Compare(cairo_surface_t* expected, cairo_surface_t* actual, int tolerance) {
    Result result;
    const int width = cairo_image_surface_get_width(expected);
    const int height = cairo_image_surface_get_height(expected);
    if (width != cairo_image_surface_get_width(actual) || height != cairo_image_surface_get_height(actual)) {
        result.sameSize = false;
        return result;
    }
    cairo_surface_flush(expected);
    cairo_surface_flush(actual);
    const unsigned char* a = cairo_image_surface_get_data(expected);
    const unsigned char* b = cairo_image_surface_get_data(actual);
    const int strideA = cairo_image_surface_get_stride(expected);
    const int strideB = cairo_image_surface_get_stride(actual);
    for (int y = 0; y < height; ++y) {
        // Each buffer advances by its own stride, since row padding may differ even when the
        // widths agree.
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(a + y * strideA);
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(b + y * strideB);
        for (int x = 0; x < width; ++x) {
            if (rowA[x] != rowB[x] && !Near(rowA[x], rowB[x], tolerance)) {
                // The count is still 0 only at the first hit, so later ones leave the recorded
                // place alone.
                if (result.differing++ == 0) {
                    result.x = x;
                    result.y = y;
                    result.expected = rowA[x];
                    result.actual = rowB[x];
                }
            }
        }
    }
    return result;
}

std::string PixelDiff::Result::Describe() const {
    if (!sameSize) {
        return "the pictures differ in size";
    }
    char text[160];
    std::snprintf(text, sizeof text, "%ld pixels differ, the first at (%d, %d): %08x expected, %08x drawn",
                  differing, x, y, expected, actual);
    return text;
}

}  // namespace ludo::testing
