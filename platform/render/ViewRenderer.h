#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Picture.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/Letterbox.h"
#include "platform/render/PictureSurfaces.h"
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
class ViewRenderer {
  public:
    explicit ViewRenderer(std::filesystem::path assetFolder = SpriteLibrary::DefaultFolder());
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // Draws one frame onto `cr`, which covers width x height device pixels.
    void DrawFrame(cairo_t* cr, FrameLoop& loop, int width, int height);
    // One frame on a new image surface; null when the surface cannot be made.
    SurfacePtr RenderSurface(FrameLoop& loop, int width, int height);
    bool RenderToPng(FrameLoop& loop, const std::filesystem::path& file, int width, int height,
                     std::string* error = nullptr);
    // Writes a rendered frame as a PNG file. Touches nothing of the renderer or the tree, so it may run
    // on another thread than the frame's.
    static bool WritePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error);
    bool RenderToPicture(FrameLoop& loop, int width, int height, Picture& out);

    SpriteLibrary& Sprites() { return sprites_; }
    const TextRenderer& Texts() const { return texts_; }
    // How many times a static layer's picture was drawn anew.
    int StaticLayerDraws() const { return layerDraws_; }

  private:
    struct LayerEntry {
        std::weak_ptr<const Component> layer;
        std::uint64_t version = 0;
        cairo_matrix_t matrix{};
        int x = 0;
        int y = 0;
        SurfacePtr surface;
        bool valid = false;
    };

    void DrawObject(cairo_t* cr, const ViewObject& object, const cairo_matrix_t& parent, double alpha,
                    const ViewObject* bakeRoot);
    void DrawLayer(cairo_t* cr, const ViewObject& object, const StaticLayer& layer,
                   const cairo_matrix_t& parent, double alpha);
    void DrawImage(cairo_t* cr, const Image& image, const cairo_matrix_t& content, ViewGeometry::Rect rect,
                   double alpha);
    void DrawRawImage(cairo_t* cr, const RawImage& image, const cairo_matrix_t& content,
                      const ViewGeometry::Rect& rect, double alpha);
    void DrawText(cairo_t* cr, const TextLabel& label, const cairo_matrix_t& content,
                  const ViewGeometry::Rect& rect, double alpha);
    void DrawSlider(cairo_t* cr, const Slider& slider, const cairo_matrix_t& content,
                    const ViewGeometry::Rect& rect, double alpha);
    void DrawToggle(cairo_t* cr, const Toggle& toggle, const cairo_matrix_t& content,
                    const ViewGeometry::Rect& rect, double alpha);
    void PaintSurface(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& content,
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
    std::map<const StaticLayer*, LayerEntry> layers_;
    // Maps the target's pixels to the user space of the context being drawn on.
    cairo_matrix_t pixelBase_{1, 0, 0, 1, 0, 0};
    double frameScale_ = 1;
    int layerDraws_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace ludo
