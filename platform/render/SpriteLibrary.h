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
#include "platform/render/SpritePrefetch.h"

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

    // The largest side of a picture a prefetch draws: more than any screen's.
    static constexpr int kLargestPrefetch = 16384;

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

    // Starts reading and drawing, on a thread of its own, art that the first frame will want (as an
    // earlier start's first frame did: FirstFrameArt), and choosing the fonts of its labels' faces; the
    // library takes it in when it is first asked for art. Names that are not plain art names are left out.
    void Prefetch(std::vector<SpritePrefetch::Request> requests, std::vector<TextRenderer::Face> faces = {});
    // Waits for a prefetch and takes in the art it made; a no-op without one. The renderer calls it before
    // a frame draws any text, which the prefetch's thread may still be drawing, and gives the text its
    // warmed fonts, which are returned (null without a prefetch).
    std::shared_ptr<PangoFontMap> TakePrefetched();
    // The art, untinted, that the pictures of the first frame (before the first EndFrame) were made of.
    std::vector<SpritePrefetch::Request> FirstFrameArt() const;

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
    // Takes in a prefetch's art and keeps its fonts for the renderer's TakePrefetched.
    void KeepPrefetched();
    SurfacePtr Draw(const SvgDocument& document, int width, int height);
    void Keep(RasterKey key, SurfacePtr surface);

    std::filesystem::path folder_;
    // A document that could not be read is kept as null, so that it is reported once.
    std::map<std::string, std::unique_ptr<SvgDocument>, std::less<>> documents_;
    std::map<RasterKey, RasterEntry> rasters_;
    bool deferring_ = false;
    std::set<RasterKey> deferred_;
    std::unique_ptr<SpritePrefetch> prefetch_;
    std::shared_ptr<PangoFontMap> prefetchedFonts_;
    std::set<RasterKey> firstFrame_;
    std::uint64_t frame_ = 0;
    int rasterCount_ = 0;
};

}  // namespace ludo
