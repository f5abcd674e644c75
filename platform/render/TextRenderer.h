#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/CairoHandles.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontMap PangoFontMap;

namespace ludo {

class Component;
class TextLabel;

// Lays out labels with pango and keeps, per label, its layout and a picture of the laid-out text, so a
// label whose text, size, colour and width stay the same costs one paint a frame. Text is centred in
// the label's width (or aligned to one of its sides) and wraps at it, or stays on one line and ends in an
// ellipsis; the label's rich-text tags become pango markup.
class TextRenderer {
  public:
    // A label's text as a picture. The picture's top left corner sits at (x, y) device pixels from the
    // top left corner of the layout box, whose height is `height` (both at the scale asked for).
    struct Rendered {
        cairo_surface_t* surface = nullptr;
        double x = 0;
        double y = 0;
        double height = 0;
    };

    // A label's font: its size in layout pixels and its weight.
    struct Face {
        float size = 0;
        bool bold = false;
        friend auto operator<=>(const Face&, const Face&) = default;
    };

    TextRenderer();
    ~TextRenderer();

    // Loads into `fonts`, on the calling thread, what drawing labels of `faces` would otherwise load on
    // the loop's: the font configuration, the labels' font and the map's choice of fonts for each face
    // (a regular one when none is given). Any thread, while no other uses the map or draws text.
    static void WarmUp(PangoFontMap* fonts, std::vector<Face> faces);
    // Draws with `fonts` from now on, and makes it the calling thread's default map, which the art's text
    // documents are drawn with: a map warmed on another thread (WarmUp) has its work done. The loop's
    // thread.
    void UseFonts(PangoFontMap* fonts);
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // `width` is the label's width in layout pixels, `scale` the device pixels per layout pixel.
    Rendered Render(const TextLabel& label, double width, double scale);
    void EndFrame(int frames = 600);

    // How many times a label's text was laid out and drawn; unchanged labels should not add to it.
    int DrawCount() const { return drawCount_; }
    // The faces of the labels drawn before the first EndFrame.
    std::vector<Face> FirstFrameFaces() const { return {firstFrameFaces_.begin(), firstFrameFaces_.end()}; }

  private:
    struct Entry {
        std::weak_ptr<const Component> label;
        std::string text;
        float fontSize = 0;
        // The label's overflow, alignment and weight in one number, so that a change of any redraws.
        int style = 0;
        std::uint32_t rgb = 0;
        double width = 0;
        double scale = 0;
        PangoLayout* layout = nullptr;
        SurfacePtr surface;
        Rendered rendered;
        std::uint64_t lastUse = 0;
    };

    void Draw(Entry& entry, const TextLabel& label);
    // The resolution and font options every label is laid out with.
    static void Configure(PangoContext* context);
    static void Release(Entry& entry);

    PangoContext* context_ = nullptr;
    std::set<Face> firstFrameFaces_;
    std::map<const TextLabel*, Entry> entries_;
    std::uint64_t frame_ = 0;
    int drawCount_ = 0;
};

}  // namespace ludo
