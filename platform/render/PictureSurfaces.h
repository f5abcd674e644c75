#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/engine/Picture.h"
#include "platform/render/CairoHandles.h"

namespace ludo {

// Cairo surfaces made from the pictures in memory that views show (profile pictures, a frozen screen),
// converted once per picture and kept while the picture is alive and shown.
class PictureSurfaces {
  public:
    cairo_surface_t* Get(const std::shared_ptr<const Picture>& picture);
    void EndFrame(int frames = 600);

    // A picture's pixels as a premultiplied cairo surface; null for an empty or malformed picture.
    static SurfacePtr FromPicture(const Picture& picture);
    // The other way round, for screen captures: straight-alpha RGBA rows, top row first.
    static Picture ToPicture(cairo_surface_t* surface);

  private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        SurfacePtr surface;
        std::uint64_t lastUse = 0;
    };
    std::map<const Picture*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace ludo
