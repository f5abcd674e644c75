#pragma once

#include <cairo.h>

#include <memory>

namespace ludo {

// Owning pointers for the cairo objects the renderer keeps between frames.
struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoRegionDeleter {
    void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;
using RegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDeleter>;

// A new transparent image surface; a failed allocation comes back as null rather than a surface in an
// error state, so callers test one thing.
inline SurfacePtr MakeImageSurface(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return surface;
}

}  // namespace ludo
