#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/render/CairoHandles.h"

namespace ludo {

// Pictures resampled once to the size they are shown at, so that a frame pastes them pixel for pixel
// instead of filtering every pixel of a scaled picture again (a profile picture shown smaller than it
// was downloaded, art painted at a scale between its raster's steps). The resampling is the same
// whether it comes from the cache or not, so a cached copy and a fresh one show the same pixels.
class ScaledSurfaces {
  public:
    // `source` resampled to width x height pixels; null when that surface cannot be made.
    cairo_surface_t* Get(cairo_surface_t* source, int width, int height);
    // Forgets copies not asked for in the last `frames` calls; they are cheap to make again.
    void EndFrame(int frames = 120);

    std::size_t Cached() const { return entries_.size(); }
    int Resamples() const { return resamples_; }

  private:
    struct Entry {
        // Held so that the source's address stays its own while the copy is kept.
        SurfacePtr source;
        SurfacePtr scaled;
        std::uint64_t lastUse = 0;
    };
    using Key = std::tuple<cairo_surface_t*, int, int>;

    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
    int resamples_ = 0;
};

}  // namespace ludo
