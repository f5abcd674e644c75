#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Picture.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/Letterbox.h"
#include "platform/render/PictureSurfaces.h"
#include "platform/render/ScaledSurfaces.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/ViewGeometry.h"

namespace ludo {

class Component;
class FrameLoop;
class Image;
class RawImage;
class Slider;
class StaticLayer;
class TextLabel;
class Toggle;
class ViewObject;

// Draws the view trees of the loaded scenes with cairo: images and their sprites (SVG art from the
// sprite library, pictures in memory), plain colours, fill amounts, raw images, text, and a plain look
// for sliders and toggles that bring no art. Children are drawn over their parents in tree order;
// inactive objects and disabled views are not drawn; opacity groups multiply down the tree. Subtrees
// marked with a StaticLayer are painted from a picture made once per size and redrawn when marked dirty.
//
// The scenes are laid out for the frame loop's screen size (1080 x 1920 portrait) and scaled to fit any
// target, letterboxed. Keep one renderer for the run: its caches are what make a frame cheap.
//
// A window keeps its last frame here and calls Update after every frame of the loop: the renderer
// compares what each object would draw with what it drew last time and draws again only the region
// that changed, which is all the window has to show anew. Screenshots draw whole frames of their own.
class ViewRenderer {
  public:
    explicit ViewRenderer(std::filesystem::path assetFolder = SpriteLibrary::DefaultFolder());
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Draws one whole frame onto `cr`, which covers width x height device pixels.
    void DrawFrame(cairo_t* cr, FrameLoop& loop, int width, int height);
    // Brings the kept frame of width x height pixels up to date and returns the region it drew again:
    // empty when nothing changed, everything at the first call, after a new size or after Invalidate.
    RegionPtr Update(FrameLoop& loop, int width, int height);
    // The kept frame; null before the first Update.
    cairo_surface_t* LastFrame() const { return lastFrame_.get(); }
    // The next Update draws the whole frame.
    void Invalidate() { damage_.Invalidate(); }
    // One frame on a new image surface; null when the surface cannot be made.
    SurfacePtr RenderSurface(FrameLoop& loop, int width, int height);
    bool RenderToPng(FrameLoop& loop, const std::filesystem::path& file, int width, int height,
                     std::string* error = nullptr);
    // Writes a rendered frame as a PNG file. Touches nothing of the renderer or the tree, so it may run
    // on another thread than the frame's.
    static bool WritePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error);
    bool RenderToPicture(FrameLoop& loop, int width, int height, Picture& out);

    // What the letterbox's bars show on a screen of another shape than the layout's (a taller phone):
    // black unless the app gives the colours its screens start and end in, top and bottom.
    void SetBarColors(Color top, Color bottom) {
        barTop_ = top;
        barBottom_ = bottom;
    }

    SpriteLibrary& Sprites() { return sprites_; }
    const TextRenderer& Texts() const { return texts_; }
    // How many times a static layer's picture was drawn anew.
    int StaticLayerDraws() const { return layerDraws_; }
    // Pictures resampled to the size they are shown at.
    const ScaledSurfaces& Scaled() const { return scaled_; }

  private:
    struct Item;
    struct LayerEntry {
        std::weak_ptr<const Component> layer;
        std::uint64_t version = 0;
        cairo_matrix_t matrix{};
        int x = 0;
        int y = 0;
        SurfacePtr surface;
        bool valid = false;
        // Which drawing of the layer's picture this is, so that a picture drawn anew is drawn on screen.
        int drawing = 0;
    };

    // Sets up the frame for a target of width x height device pixels under `cr`'s matrix.
    Letterbox BeginFrame(cairo_t* cr, FrameLoop& loop, int width, int height);
    void CollectScenes(FrameLoop& loop, const Letterbox& box, std::vector<Item>& out);
    void Collect(const ViewObject& object, const cairo_matrix_t& parent, double alpha,
                 const ViewObject* bakeRoot, std::vector<Item>& out);
    void CollectLayer(const ViewObject& object, const StaticLayer& layer, const cairo_matrix_t& parent,
                      double alpha, const ViewObject* bakeRoot, std::vector<Item>& out);
    void ResolveImage(Item& item);
    void ResolveRawImage(Item& item);
    void ResolveText(Item& item);
    // Where a surface drawn over `rect` under `content` lands: pixel for pixel when the matrix only
    // moves and scales, through a copy resampled to the drawn size when that differs from the surface's.
    void ResolveSurface(Item& item, cairo_surface_t* surface, const ViewGeometry::Rect& rect);
    // Everything that decides an item's pixels, for the damage tracker.
    static void Describe(const Item& item, DamageTracker::Look& look);
    // Draws the items that touch `region` (all of them when it is null), clipped to it.
    void DrawItems(cairo_t* cr, const Letterbox& box, const std::vector<Item>& items,
                   const cairo_region_t* region);
    // Whether the first item is an opaque colour over the whole layout (a screen's background).
    bool CoversLayout(const std::vector<Item>& items) const;
    void DrawItem(cairo_t* cr, const Item& item);
    void DrawArt(cairo_t* cr, const Item& item);
    void DrawText(cairo_t* cr, const Item& item);
    void DrawSlider(cairo_t* cr, const Slider& slider, const cairo_matrix_t& content,
                    const ViewGeometry::Rect& rect, double alpha);
    void DrawToggle(cairo_t* cr, const Toggle& toggle, const cairo_matrix_t& content,
                    const ViewGeometry::Rect& rect, double alpha);
    // The raster scale for content drawn under `content`: the frame's own scale when the object is not
    // scaled, so that pictures land on whole pixels, else the next of a few fixed steps, so that a
    // scaling animation reuses a handful of rasters instead of drawing one a frame.
    double RasterScale(const cairo_matrix_t& content) const;
    void EndFrame();
    // Sets a matrix given in the target's pixels on the caller's context.
    void SetMatrix(cairo_t* cr, const cairo_matrix_t& pixels) const;

    SpriteLibrary sprites_;
    PictureSurfaces pictures_;
    TextRenderer texts_;
    ScaledSurfaces scaled_;
    std::map<const StaticLayer*, LayerEntry> layers_;
    DamageTracker damage_;
    DamageTracker::Look look_;
    SurfacePtr lastFrame_;
    // The frame's items, kept between frames so that their storage is reused.
    std::vector<Item> items_;
    // The layout's part of the target, in whole pixels: nothing is drawn outside it.
    cairo_rectangle_int_t layoutBox_{};
    // Maps the target's pixels to the user space of the context being drawn on.
    cairo_matrix_t pixelBase_{1, 0, 0, 1, 0, 0};
    double frameScale_ = 1;
    Color barTop_{0, 0, 0, 1};
    Color barBottom_{0, 0, 0, 1};
    int layerDraws_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace ludo
