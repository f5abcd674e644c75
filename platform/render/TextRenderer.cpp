/*
 * Turns labels into pictures of text and keeps them between frames. Render finds a label's entry,
 * compares the values it was last drawn with, and calls Draw when one differs; otherwise the
 * stored picture is handed back. EndFrame advances the frame count that dates the entries and now
 * and then drops those no longer in use. WarmUp does the slow font loading on a font map of the
 * caller's, which UseFonts later puts under the renderer's own context; both contexts go through
 * Configure, so the fonts chosen in one suit the other.
 */
#include "platform/render/TextRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/TextLabel.h"
#include "platform/render/RichTextMarkup.h"

namespace ludo {

namespace {

// Out-of-range colours are clamped before scaling, since they would not fit in a byte. Halves
// round up: 0.5 gives 127.5, stored as 128.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Overflow takes bits 0 and 1, alignment bits 2 and 3, weight bit 4. Overflow 1 with alignment 2
// in bold gives 1 + 8 + 16 = 25. An enum value above 3 would run into its neighbour's bits and
// could hide a change from Render.
int StyleOf(const TextLabel& label) {
    return static_cast<int>(label.overflow) | static_cast<int>(label.alignment) << 2 |
           (label.bold ? 1 << 4 : 0);
}

// Centre, and a value outside the enum, leave the switch and share the final return.
PangoAlignment AlignmentOf(TextLabel::Alignment alignment) {
    switch (alignment) {
        case TextLabel::Alignment::Left:
            return PANGO_ALIGN_LEFT;
        case TextLabel::Alignment::Right:
            return PANGO_ALIGN_RIGHT;
        case TextLabel::Alignment::Centre:
            break;
    }
    return PANGO_ALIGN_CENTER;
}

}  // namespace

}  // namespace ludo

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, pango, cairo and GTK keep process-wide caches that they never free, and so do WebKit's
// script engine, the D-Bus library and the GL driver that WebKit sets up (with its X extension records)
// under a window with a web view; the leak checker of the sanitizer builds would report them at every
// exit of a program that draws text or opens a window. Only these libraries' own allocations are left
// out; a leak of ours is still reported.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads one pattern per line and matches it as a part of the names in an
    // allocation's stack, so a library file with a version number after ".so" matches too.
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n"
           "leak:libwebkit2gtk-4.1.so\n"
           "leak:libdbus-1.so\n"
           "leak:libXext.so\n"
           "leak:swrast_dri.so\n";
}
#endif

namespace ludo {

// Lays out one sample line in each face and throws the layout away; what stays is what the font
// map has loaded. The font's name, size and weight must be built just as Draw builds them, or
// other fonts are warmed than the labels use.
void TextRenderer::WarmUp(PangoFontMap* fonts, std::vector<Face> faces) {
    if (faces.empty()) {
        faces.push_back({40, false});
    }
    PangoContext* context = pango_font_map_create_context(fonts);
    Configure(context);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, "Checking for updates: version 1.0", -1);
    for (const Face& face : faces) {
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, Sans");
        pango_font_description_set_size(font, static_cast<int>(std::max(1.0f, face.size) * PANGO_SCALE));
        pango_font_description_set_weight(font, face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        int width = 0;
        int height = 0;
        // The size itself is not used. Pango lays text out when a result is asked for, so without
        // this call no font would be loaded.
        pango_layout_get_pixel_size(layout, &width, &height);
    }
    g_object_unref(layout);
    g_object_unref(context);
}

// Moves the renderer to another font map. Pango takes its own references to the map, so the caller
// may drop its own afterwards. Pictures already drawn stay as they are, because Render compares
// the label's values and not the font map.
void TextRenderer::UseFonts(PangoFontMap* fonts) {
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fonts));
    pango_context_set_font_map(context_, fonts);
    for (auto& [label, entry] : entries_) {
        if (entry.layout != nullptr) {
            // A layout keeps the lines it worked out with the old map until it is told that its
            // context changed.
            pango_layout_context_changed(entry.layout);
        }
    }
}

TextRenderer::TextRenderer() {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    Configure(context_);
}

void TextRenderer::Configure(PangoContext* context) {
    // At 72 dots per inch a point is a layout pixel, so the labels' sizes are pixel sizes. Unhinted
    // metrics keep a line's width the same at every scale, so a resized window wraps as the layout does.
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The context copies the options, so they can be destroyed straight after.
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

TextRenderer::~TextRenderer() {
    for (auto& [label, entry] : entries_) {
        Release(entry);
    }
    g_object_unref(context_);
}

// An entry's layout is a bare pointer that the entry's destructor does not free, so this must run
// before an entry is erased.
void TextRenderer::Release(Entry& entry) {
    if (entry.layout != nullptr) {
        g_object_unref(entry.layout);
        entry.layout = nullptr;
    }
    entry.surface.reset();
}

// The surface returned belongs to the entry: it lasts until the label is redrawn or its entry is
// dropped, so callers use it within the frame.
TextRenderer::Rendered TextRenderer::Render(const TextLabel& label, double width, double scale) {
    const std::uint32_t rgb = (static_cast<std::uint32_t>(Channel(label.color.r)) << 16) |
                              (static_cast<std::uint32_t>(Channel(label.color.g)) << 8) |
                              Channel(label.color.b);
    auto found = entries_.find(&label);
    // Entries are keyed by address, and a new label can be given the address of a destroyed one.
    // The old weak pointer then locks to null, and the stale entry is dropped rather than taken
    // for the new label's.
    if (found != entries_.end() && found->second.label.lock().get() != &label) {
        Release(found->second);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        Entry fresh;
        fresh.label = std::static_pointer_cast<const Component>(label.shared_from_this());
        found = entries_.emplace(&label, std::move(fresh)).first;
    }
    Entry& entry = found->second;
    entry.lastUse = frame_;
    const int style = StyleOf(label);
    // A fresh entry has no layout, which forces the first drawing whatever the other values are.
    // Width and scale are compared exactly, so the slightest change redraws.
    if (entry.layout == nullptr || entry.text != label.text || entry.fontSize != label.fontSize ||
        entry.style != style || entry.rgb != rgb || entry.width != width || entry.scale != scale) {
        entry.text = label.text;
        entry.fontSize = label.fontSize;
        entry.style = style;
        entry.rgb = rgb;
        entry.width = width;
        entry.scale = scale;
        Draw(entry, label);
    }
    return entry.rendered;
}

void TextRenderer::Draw(Entry& entry, const TextLabel& label) {
    ++drawCount_;
    if (frame_ == 0) {
        // The size gets the same lower bound as the font below, and the set keeps labels of one
        // face as a single face.
        firstFrameFaces_.insert({std::max(1.0f, label.fontSize), label.bold});
    }
    if (entry.layout == nullptr) {
        entry.layout = pango_layout_new(context_);
        pango_layout_set_wrap(entry.layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, Sans");
    pango_font_description_set_size(font, static_cast<int>(std::max(1.0f, label.fontSize) * PANGO_SCALE));
    pango_font_description_set_weight(font, label.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(entry.layout, font);
    pango_font_description_free(font);
    pango_layout_set_alignment(entry.layout, AlignmentOf(label.alignment));
    // With the default height of -1 an ellipsized paragraph keeps to its first line.
    pango_layout_set_ellipsize(entry.layout, label.overflow == TextLabel::Overflow::Ellipsis
                                                 ? PANGO_ELLIPSIZE_END
                                                 : PANGO_ELLIPSIZE_NONE);
    // Pango counts in 1/1024 of a pixel: a width of 100.5 becomes 102912. Without a positive
    // width, -1 turns wrapping off.
    pango_layout_set_width(entry.layout, entry.width > 0 ? static_cast<int>(entry.width * PANGO_SCALE) : -1);

    const std::string markup = RichTextMarkup::ToPango(label.text);
    PangoAttrList* attributes = nullptr;
    char* plain = nullptr;
    // Markup that does not parse is shown as the label's raw text, tags included. The layout is
    // reused from one drawing to the next, so that branch must also clear the attributes of the
    // previous text.
    if (pango_parse_markup(markup.c_str(), -1, 0, &attributes, &plain, nullptr, nullptr)) {
        pango_layout_set_text(entry.layout, plain, -1);
        pango_layout_set_attributes(entry.layout, attributes);
        pango_attr_list_unref(attributes);
        g_free(plain);
    } else {
        pango_layout_set_attributes(entry.layout, nullptr);
        pango_layout_set_text(entry.layout, label.text.c_str(), -1);
    }

    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(entry.layout, &ink, &logical);
    // Ink can stick out of the logical box, as a slanted letter does, and the logical box can be
    // larger than the ink. The picture holds both.
    const int left = std::min(ink.x, logical.x);
    const int top = std::min(ink.y, logical.y);
    const int right = std::max(ink.x + ink.width, logical.x + logical.width);
    const int bottom = std::max(ink.y + ink.height, logical.y + logical.height);
    const double scale = entry.scale;
    // One pixel of room on each side for antialiased edges.
    const int width = static_cast<int>(std::ceil((right - left) * scale)) + 2;
    const int height = static_cast<int>(std::ceil((bottom - top) * scale)) + 2;
    // Text without ink, such as spaces, gets no surface; callers take a null surface as nothing to
    // paint.
    entry.surface = ink.width > 0 && ink.height > 0 ? MakeImageSurface(width, height) : nullptr;
    // The margin pixel is taken off the offsets again: left = -2 at scale 1.5 gives x = -3 - 1 =
    // -4. The y offset counts from the logical top, so callers can centre the text by its logical
    // height.
    entry.rendered = {entry.surface.get(), left * scale - 1, (top - logical.y) * scale - 1,
                      logical.height * scale};
    if (!entry.surface) {
        return;
    }
    ContextPtr cr(cairo_create(entry.surface.get()));
    // The margin is in device pixels and so comes before the scale; the shift by left and top is
    // in layout pixels and comes after it. The point (left, top) thus lands on pixel (1, 1).
    cairo_translate(cr.get(), 1, 1);
    cairo_scale(cr.get(), scale, scale);
    cairo_translate(cr.get(), -left, -top);
    cairo_set_source_rgb(cr.get(), ((entry.rgb >> 16) & 0xff) / 255.0, ((entry.rgb >> 8) & 0xff) / 255.0,
                         (entry.rgb & 0xff) / 255.0);
    pango_cairo_show_layout(cr.get(), entry.layout);
    cairo_surface_flush(entry.surface.get());
}

void TextRenderer::EndFrame(int frames) {
    ++frame_;
    // Entries are swept on every 64th frame. With a limit of 600, a label last used in frame 10
    // survives the sweep at 576 and goes at 640.
    if (frame_ % 64 != 0) {
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.label.expired() || frame_ - it->second.lastUse > static_cast<std::uint64_t>(frames)) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ludo
