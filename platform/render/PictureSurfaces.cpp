/*
 * Converts between straight-alpha RGBA bytes and cairo's premultiplied 32-bit pixels, and caches
 * the surfaces it makes. Get converts a picture the first time it sees it and stamps the entry
 * with the current frame; EndFrame advances the frame and now and then drops stale entries. The
 * cache owns what Get returns, so the pointer is good only until its entry is dropped or replaced.
 */
#include "platform/render/PictureSurfaces.h"

#include <algorithm>

namespace ludo {

SurfacePtr PictureSurfaces::FromPicture(const Picture& picture) {
    // The loop below trusts this size and reads four bytes per pixel without further checks. The
    // casts keep the product from overflowing an int.
    if (picture.Empty() || picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                                      static_cast<std::size_t>(picture.height) * 4) {
        return nullptr;
    }
    SurfacePtr surface = MakeImageSurface(picture.width, picture.height);
    if (!surface) {
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly and mark_dirty after they are
    // written.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* in = picture.rgba.data();
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            // Red 200 at alpha 128 becomes 100. Rounding down keeps each colour at or below alpha,
            // as premultiplied pixels must be.
            const std::uint32_t r = in[0] * a / 255;
            const std::uint32_t g = in[1] * a / 255;
            const std::uint32_t b = in[2] * a / 255;
            // Cairo defines this format as a native-endian word, so shifts are right on either
            // byte order.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Picture PictureSurfaces::ToPicture(cairo_surface_t* surface) {
    Picture picture;
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return picture;
    }
    cairo_surface_flush(surface);
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                        4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = picture.rgba.data();
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            auto unpremultiply = [a](std::uint32_t c) {
                // Rounds to nearest, but the round trip loses precision: the 100 at alpha 128
                // comes back as 199, not 200. The cap covers a colour greater than its alpha.
                return static_cast<std::uint8_t>(
                    a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = unpremultiply((p >> 16) & 0xff);
            out[1] = unpremultiply((p >> 8) & 0xff);
            out[2] = unpremultiply(p & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return picture;
}

cairo_surface_t* PictureSurfaces::Get(const std::shared_ptr<const Picture>& picture) {
    if (!picture) {
        return nullptr;
    }
    auto found = entries_.find(picture.get());
    // A new picture may have been made at the address of one that is gone; the weak pointer tells.
    if (found != entries_.end() && found->second.picture.lock() == picture) {
        found->second.lastUse = frame_;
        return found->second.surface.get();
    }
    SurfacePtr surface = FromPicture(*picture);
    cairo_surface_t* raw = surface.get();
    // The weak pointer does not keep the picture alive. A failed conversion is stored as null too,
    // so a malformed picture is not tried again each frame while its entry lasts.
    entries_[picture.get()] = {picture, std::move(surface), frame_};
    return raw;
}

void PictureSurfaces::EndFrame(int frames) {
    ++frame_;
    // Sweeping every 64th frame keeps most calls cheap but lets entries overstay: with a limit of
    // 600, a surface last used at frame 0 goes at frame 640.
    if (frame_ % 64 != 0) {
        return;
    }
    std::erase_if(entries_, [this, frames](const auto& entry) {
        return entry.second.picture.expired() ||
               frame_ - entry.second.lastUse > static_cast<std::uint64_t>(frames);
    });
}

}  // namespace ludo
