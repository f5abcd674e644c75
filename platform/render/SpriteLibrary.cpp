#include "platform/render/SpriteLibrary.h"

#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/Log.h"

#ifndef LUDO_ASSET_DIR
#define LUDO_ASSET_DIR "assets"
#endif

namespace ludo {

namespace {

// Sprite names come from the layouts; a name still never reaches outside the art folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

SpriteLibrary::~SpriteLibrary() {
    for (auto& [name, document] : documents_) {
        if (document.handle != nullptr) {
            g_object_unref(document.handle);
        }
    }
}

std::filesystem::path SpriteLibrary::DefaultFolder() {
    return LUDO_ASSET_DIR;
}

const SpriteLibrary::Document* SpriteLibrary::Load(const std::string& name) {
    if (auto found = documents_.find(name); found != documents_.end()) {
        return found->second.handle != nullptr ? &found->second : nullptr;
    }
    Document& document = documents_[name];
    if (!IsPlainName(name)) {
        Log::Warning("Sprite \"" + name + "\" is not a plain art name; drawing a placeholder.");
        return nullptr;
    }
    const std::filesystem::path path = folder_ / (name + ".svg");
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (handle == nullptr) {
        Log::Warning("Sprite \"" + name + "\" could not be read from " + path.string() + " (" +
                     (error != nullptr ? error->message : "unknown error") + "); drawing a placeholder.");
        g_clear_error(&error);
        return nullptr;
    }
    gdouble width = 0;
    gdouble height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength w;
        RsvgLength h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        width = hasViewBox ? viewBox.width : 100;
        height = hasViewBox ? viewBox.height : 100;
    }
    document = {handle, width, height};
    return &document;
}

std::optional<Vec2> SpriteLibrary::NaturalSize(const std::string& name) {
    const Document* document = Load(name);
    if (document == nullptr) {
        return std::nullopt;
    }
    return Vec2{static_cast<float>(document->width), static_cast<float>(document->height)};
}

SurfacePtr SpriteLibrary::Draw(const Document& document, int width, int height) {
    SurfacePtr surface = MakeImageSurface(width, height);
    if (!surface) {
        return nullptr;
    }
    ContextPtr cr(cairo_create(surface.get()));
    // Stretch the art over the whole raster, as an image view stretches its sprite; views that keep the
    // aspect ask for a raster of the right shape.
    cairo_scale(cr.get(), width / document.width, height / document.height);
    const RsvgRectangle viewport{0, 0, document.width, document.height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(document.handle, cr.get(), &viewport, &error)) {
        Log::Warning(std::string("A sprite could not be drawn: ") +
                     (error != nullptr ? error->message : "unknown error"));
        g_clear_error(&error);
    }
    ++rasterCount_;
    cairo_surface_flush(surface.get());
    return surface;
}

cairo_surface_t* SpriteLibrary::Raster(const std::string& name, int width, int height) {
    return Raster(name, width, height, Tint{});
}

cairo_surface_t* SpriteLibrary::Raster(const std::string& name, int width, int height, Tint tint) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    RasterKey key{name, width, height, tint};
    if (auto found = rasters_.find(key); found != rasters_.end()) {
        found->second.lastUse = frame_;
        return found->second.surface.get();
    }
    const Document* document = Load(name);
    if (document == nullptr) {
        return nullptr;
    }
    SurfacePtr surface;
    if (tint == Tint{}) {
        surface = Draw(*document, width, height);
    } else {
        cairo_surface_t* plain = Raster(name, width, height);
        if (plain == nullptr) {
            return nullptr;
        }
        surface = MakeImageSurface(width, height);
        if (!surface) {
            return nullptr;
        }
        // Premultiplied channels times the tint stay premultiplied, so the tint is one multiply a channel.
        const unsigned char* from = cairo_image_surface_get_data(plain);
        unsigned char* to = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(plain);
        cairo_surface_flush(surface.get());
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
            auto* out = reinterpret_cast<std::uint32_t*>(to + y * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = in[x];
                const std::uint32_t r = ((p >> 16) & 0xff) * tint.r / 255;
                const std::uint32_t g = ((p >> 8) & 0xff) * tint.g / 255;
                const std::uint32_t b = (p & 0xff) * tint.b / 255;
                out[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
            }
        }
        cairo_surface_mark_dirty(surface.get());
    }
    if (!surface) {
        return nullptr;
    }
    cairo_surface_t* raw = surface.get();
    rasters_[std::move(key)] = {std::move(surface), frame_};
    return raw;
}

void SpriteLibrary::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 64 != 0) {
        return;
    }
    std::erase_if(rasters_, [this, frames](const auto& entry) {
        return frame_ - entry.second.lastUse > static_cast<std::uint64_t>(frames);
    });
}

}  // namespace ludo
