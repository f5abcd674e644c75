/*
 * Keeps resampled copies of pictures, keyed by source address and target size. Get answers from
 * the map or paints a new copy, and EndFrame advances the frame count by which unused copies age.
 * The cache owns the surfaces it returns.
 */
#include "platform/render/ScaledSurfaces.h"

namespace ludo {

cairo_surface_t* ScaledSurfaces::Get(cairo_surface_t* source, int width, int height) {
    const Key key{source, width, height};
    if (auto found = entries_.find(key); found != entries_.end()) {
        found->second.lastUse = frame_;
        return found->second.scaled.get();
    }
    SurfacePtr scaled = MakeImageSurface(width, height);
    if (!scaled) {
        return nullptr;
    }
    const int sourceWidth = cairo_image_surface_get_width(source);
    const int sourceHeight = cairo_image_surface_get_height(source);
    ContextPtr cr(cairo_create(scaled.get()));
    // A source 200 pixels wide shown at 50 is scaled by 0.25.
    cairo_scale(cr.get(), static_cast<double>(width) / sourceWidth,
                static_cast<double>(height) / sourceHeight);
    cairo_set_source_surface(cr.get(), source, 0, 0);
    // Pixman's good filter averages the source pixels under each target pixel when shrinking; the padded
    // edge keeps the border from fading into transparency.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(scaled.get());
    ++resamples_;
    Entry& entry = entries_[key];
    entry.source.reset(cairo_surface_reference(source));
    entry.scaled = std::move(scaled);
    entry.lastUse = frame_;
    return entry.scaled.get();
}

void ScaledSurfaces::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 16 != 0) {
        return;
    }
    // Sweeps run every 16th frame, so with a limit of 120 a copy last used at frame 0 goes at
    // frame 128.
    std::erase_if(entries_, [this, frames](const auto& entry) {
        return frame_ - entry.second.lastUse > static_cast<std::uint64_t>(frames);
    });
}

}  // namespace ludo
