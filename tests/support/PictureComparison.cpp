/*
 * Decides whether a rendered Cairo picture matches a reference PNG, or rewrites the reference when
 * updating is switched on. Both pictures are first flattened to one RGB24 layout, PixelDiff counts
 * the pixels beyond the channel tolerance, and that count is held against a limit derived from the
 * picture's area. A missing reference, another size or too many differing pixels all end in
 * Mismatch, which saves the evidence as PNG files and builds the message.
 */
#include "tests/support/PictureComparison.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/render/CairoHandles.h"
#include "tests/support/PixelDiff.h"

namespace ludo::testing {

namespace {

// The picture as opaque pixels on black, in one known layout whatever format it came in.
SurfacePtr Opaque(cairo_surface_t* source) {
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    ContextPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    // Blends the source over the black, so a half-transparent white pixel ends up mid grey.
    cairo_set_source_surface(cr.get(), source, 0, 0);
    cairo_paint(cr.get());
    // Pixel reads the surface's memory directly, so pending drawing has to be finished first.
    cairo_surface_flush(surface.get());
    return surface;
}

std::uint32_t Pixel(cairo_surface_t* surface, int x, int y) {
    // Rows lie a stride apart, which may be more than four bytes per pixel of width, so the row is
    // found in bytes and only then indexed as 32-bit pixels. The coordinates must lie inside the
    // surface; they are not checked.
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void SetPixel(cairo_surface_t* surface, int x, int y, std::uint32_t value) {
    unsigned char* row = cairo_image_surface_get_data(surface) +
                         static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    reinterpret_cast<std::uint32_t*>(row)[x] = value;
}

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    // Blue, green and red; the top byte carries nothing in RGB24 and is left out. The largest gap
    // counts, not the sum: 0x102030 against 0x105020 gives the largest of 16, 48 and 0, which is
    // 48.
    for (int shift : {0, 8, 16}) {
        most = std::max(most, std::abs(Channel(a, shift) - Channel(b, shift)));
    }
    return most;
}

bool Write(cairo_surface_t* surface, const std::filesystem::path& file) {
    std::error_code error;
    // An error here is not reported by itself; without the folder the PNG cannot be written, and
    // that is what the caller sees.
    std::filesystem::create_directories(file.parent_path(), error);
    return cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::filesystem::path PictureComparison::OutputFolder() {
    return std::filesystem::path(LUDO_BINARY_DIR) / "tests" / "pictures";
}

bool PictureComparison::Updating() {
    const char* update = std::getenv("LUDO_UPDATE_PICTURES");
    // Unset, empty and "0" mean off; any other value, even "false", turns updating on.
    return update != nullptr && *update != '\0' && std::string(update) != "0";
}

PictureComparison::Result PictureComparison::Compare(cairo_surface_t* actual,
                                                     const std::filesystem::path& reference,
                                                     const std::string& name) const {
    if (actual == nullptr || cairo_surface_status(actual) != CAIRO_STATUS_SUCCESS) {
        return {false, name + ": nothing was rendered"};
    }
    if (Updating()) {
        if (!Write(actual, reference)) {
            return {false, name + ": cannot write " + reference.string()};
        }
        return {true, name + ": reference written"};
    }
    SurfacePtr loaded(cairo_image_surface_create_from_png(reference.c_str()));
    // Cairo returns an error surface instead of null when the file cannot be read, so the status
    // has to be asked.
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) {
        return Mismatch(actual, nullptr, 0, name, "no reference picture at " + reference.string());
    }
    const SurfacePtr expected = Opaque(loaded.get());
    const SurfacePtr rendered = Opaque(actual);
    const PixelDiff::Result diff = PixelDiff::Compare(expected.get(), rendered.get(), channelTolerance);
    if (!diff.sameSize) {
        return Mismatch(actual, nullptr, 0, name, "the reference has another size");
    }
    const long differing = diff.differing;
    const int width = cairo_image_surface_get_width(rendered.get());
    const int height = cairo_image_surface_get_height(rendered.get());
    // The product is cut to a whole number: 250 by 150 pixels at 0.001 give 37.5, so 37 may
    // differ, while a 30 by 30 picture gives 0.9 and so allows none.
    const long allowed = static_cast<long>(allowedFraction * width * height);
    if (differing > allowed) {
        return Mismatch(rendered.get(), expected.get(), differing, name,
                        std::to_string(differing) + " pixels differ from " + reference.string() + " (" +
                            std::to_string(allowed) + " may)");
    }
    return {true, name + ": " + std::to_string(differing) + " pixels differ"};
}

PictureComparison::Result PictureComparison::Mismatch(cairo_surface_t* actual, cairo_surface_t* expected,
                                                      long differing, const std::string& name,
                                                      const std::string& why) const {
    const std::filesystem::path folder = OutputFolder();
    std::string message =
        name + ": " + why + "; the rendered picture is " + (folder / (name + ".png")).string();
    Write(actual, folder / (name + ".png"));
    // An expected picture is passed only once both are flattened and known to have equal size,
    // which lets the loop read them with the same coordinates.
    if (expected != nullptr && differing > 0) {
        const int width = cairo_image_surface_get_width(expected);
        const int height = cairo_image_surface_get_height(expected);
        SurfacePtr difference(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        cairo_surface_flush(difference.get());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t want = Pixel(expected, x, y);
                const std::uint32_t got = Pixel(actual, x, y);
                if (Distance(got, want) > channelTolerance) {
                    SetPixel(difference.get(), x, y, 0xFF0000);
                } else {
                    // The reference, faint, so that the red stands out where it is.
                    const int grey = (Channel(want, 0) + Channel(want, 8) + Channel(want, 16)) / 12 + 40;
                    // A twelfth of the channel sum is a quarter of their average, so the grey runs
                    // from 40 for black to 765 / 12 + 40 = 103 for white. The multiplication
                    // copies it into all three channels.
                    SetPixel(difference.get(), x, y, static_cast<std::uint32_t>(grey * 0x010101));
                }
            }
        }
        // Cairo must be told that the pixels were changed directly before it uses the surface
        // again.
        cairo_surface_mark_dirty(difference.get());
        Write(difference.get(), folder / (name + "-diff.png"));
        message += " and the difference " + (folder / (name + "-diff.png")).string();
    }
    return {false, message};
}

}  // namespace ludo::testing
