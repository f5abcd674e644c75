#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/engine/Vector.h"
#include "platform/render/CairoHandles.h"

namespace ludo {

class SvgDocument;

// The game's art by name: `<folder>/<name>.svg`, read once and rasterised once per size and tint, so
// that the frame loop only paints pictures it already has. A sprite that cannot be found or read is
// reported once by name and then answered as missing, which the renderer shows as a quiet placeholder.
class SpriteLibrary {
  public:
    // The tint multiplies each channel, as the image views' colours do; white leaves the art as drawn.
    struct Tint {
        std::uint8_t r = 255;
        std::uint8_t g = 255;
        std::uint8_t b = 255;
        friend auto operator<=>(const Tint&, const Tint&) = default;
    };

    explicit SpriteLibrary(std::filesystem::path folder = DefaultFolder());
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The repository's assets/ folder, where the game's art lives.
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& Folder() const { return folder_; }

    // The art stretched over width x height device pixels; null when the sprite is missing.
    cairo_surface_t* Raster(const std::string& name, int width, int height, Tint tint);
    cairo_surface_t* Raster(const std::string& name, int width, int height);
    // The size the art was drawn at, for views that keep its aspect; none when the sprite is missing.
    std::optional<Vec2> NaturalSize(const std::string& name);

    // While deferring, art not drawn yet at the size asked is noted instead of drawn and answered as
    // missing, so that a frame learns all the new art it needs before it draws any of it.
    void DeferMisses(bool defer) { deferring_ = defer; }
    // Draws the art noted while deferring, several documents at once (SpriteBatch); true when anything
    // was noted.
    bool DrawDeferred();
    // How many pictures have been noted while deferring and not drawn yet.
    std::size_t DeferredCount() const { return deferred_.size(); }

    // How many pictures librsvg has drawn so far; the frame loop should not make this grow.
    int RasterCount() const { return rasterCount_; }
    std::size_t CachedRasters() const { return rasters_.size(); }
    // Forgets rasters not used in the last `frames` calls of EndFrame, so a resized window does not
    // keep the old sizes for ever.
    void EndFrame(int frames = 600);

  private:
    struct RasterEntry {
        SurfacePtr surface;
        std::uint64_t lastUse = 0;
    };
    using RasterKey = std::tuple<std::string, int, int, Tint>;

    const SvgDocument* Load(const std::string& name);
    SurfacePtr Draw(const SvgDocument& document, int width, int height);
    void Keep(RasterKey key, SurfacePtr surface);

    std::filesystem::path folder_;
    // A document that could not be read is kept as null, so that it is reported once.
    std::map<std::string, std::unique_ptr<SvgDocument>, std::less<>> documents_;
    std::map<RasterKey, RasterEntry> rasters_;
    bool deferring_ = false;
    std::set<RasterKey> deferred_;
    std::uint64_t frame_ = 0;
    int rasterCount_ = 0;
};

}  // namespace ludo
