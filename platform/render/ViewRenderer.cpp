#include "platform/render/ViewRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

namespace {

// The views of one object, found in one pass over its components.
struct Views {
    const Image* image = nullptr;
    const RawImage* rawImage = nullptr;
    const TextLabel* text = nullptr;
    const Slider* slider = nullptr;
    const Toggle* toggle = nullptr;
    const OpacityGroup* group = nullptr;
    const StaticLayer* layer = nullptr;
};

template <class T>
bool Take(const Component* component, const T*& slot) {
    if (slot == nullptr) {
        if (const auto* found = dynamic_cast<const T*>(component)) {
            slot = found;
            return true;
        }
    }
    return false;
}

Views ViewsOf(const ViewObject& object) {
    Views views;
    for (const auto& component : object.Components()) {
        const Component* c = component.get();
        if (c->IsDestroyed()) {
            continue;
        }
        const auto* behaviour = dynamic_cast<const Behaviour*>(c);
        if (behaviour == nullptr || !behaviour->Enabled()) {
            continue;
        }
        Take(c, views.image) || Take(c, views.rawImage) || Take(c, views.text) || Take(c, views.slider) ||
            Take(c, views.toggle) || Take(c, views.group) || Take(c, views.layer);
    }
    return views;
}

SpriteLibrary::Tint TintOf(const Color& color) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

// A device rectangle pinned to whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

PixelRect Pin(const ViewGeometry::Rect& device) {
    const int left = static_cast<int>(std::lround(device.x));
    const int top = static_cast<int>(std::lround(device.y));
    const int right = static_cast<int>(std::lround(device.x + device.width));
    const int bottom = static_cast<int>(std::lround(device.y + device.height));
    return {left, top, right - left, bottom - top};
}

void ClipFill(cairo_t* cr, const Image& image, const ViewGeometry::Rect& rect) {
    const double fill = std::clamp(static_cast<double>(image.fillAmount), 0.0, 1.0);
    if (image.fillMethod == Image::FillMethod::Horizontal) {
        cairo_rectangle(cr, rect.x, rect.y, rect.width * fill, rect.height);
    } else {
        // Content space points down, so growing angles turn clockwise on the screen.
        const double cx = rect.x + rect.width / 2;
        const double cy = rect.y + rect.height / 2;
        const double radius = std::hypot(rect.width, rect.height);
        const double start = -M_PI / 2;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, start, start + 2 * M_PI * fill);
        cairo_close_path(cr);
    }
    cairo_clip(cr);
}

void RoundedRectangle(cairo_t* cr, const ViewGeometry::Rect& rect, double radius) {
    radius = std::min({radius, rect.width / 2, rect.height / 2});
    const double l = rect.x;
    const double t = rect.y;
    const double r = rect.x + rect.width;
    const double b = rect.y + rect.height;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r - radius, t + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r - radius, b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, l + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, l + radius, t + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A sprite whose art is missing: a soft grey tile, so the layout stays readable and nothing flashes.
void DrawPlaceholder(cairo_t* cr, const ViewGeometry::Rect& rect, double alpha) {
    RoundedRectangle(cr, rect, std::min(rect.width, rect.height) * 0.15);
    cairo_set_source_rgba(cr, 0.62, 0.64, 0.68, 0.45 * alpha);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 0.86, 0.88, 0.5 * alpha);
    cairo_set_line_width(cr, std::max(1.0, std::min(rect.width, rect.height) * 0.03));
    cairo_stroke(cr);
}

const cairo_matrix_t& Identity() {
    static const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    return identity;
}

bool IsInvertible(const cairo_matrix_t& m) {
    const double determinant = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(determinant) && std::abs(determinant) > 1e-12;
}

double ScaleOf(const cairo_matrix_t& m) {
    return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

}  // namespace

ViewRenderer::ViewRenderer(std::filesystem::path assetFolder) : sprites_(std::move(assetFolder)) {}

ViewRenderer::~ViewRenderer() = default;

double ViewRenderer::RasterScale(const cairo_matrix_t& content) const {
    const double scale = ScaleOf(content);
    if (frameScale_ <= 0 || scale <= 0) {
        return scale;
    }
    const double ratio = scale / frameScale_;
    if (std::abs(ratio - 1) < 0.002) {
        return frameScale_;
    }
    // Quarter steps of a power of two, rounded up so the art is never drawn smaller than it shows.
    return frameScale_ * std::exp2(std::ceil(std::log2(ratio) * 4 - 1e-6) / 4);
}

void ViewRenderer::SetMatrix(cairo_t* cr, const cairo_matrix_t& pixels) const {
    cairo_matrix_t matrix;
    cairo_matrix_multiply(&matrix, &pixels, &pixelBase_);
    cairo_set_matrix(cr, &matrix);
}

void ViewRenderer::DrawFrame(cairo_t* cr, FrameLoop& loop, int width, int height) {
    cairo_save(cr);
    // Work in the target's own pixels, wherever the caller's context starts (a widget inside a window)
    // and however dense its surface is (a window on a screen that doubles every pixel).
    double densityX = 1;
    double densityY = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &densityX, &densityY);
    cairo_get_matrix(cr, &pixelBase_);
    cairo_matrix_scale(&pixelBase_, 1 / densityX, 1 / densityY);
    const Letterbox box = Letterbox::Fit(loop.ScreenSize(), static_cast<int>(std::lround(width * densityX)),
                                         static_cast<int>(std::lround(height * densityY)));
    frameScale_ = box.scale;
    SetMatrix(cr, Identity());
    cairo_rectangle(cr, 0, 0, box.targetWidth, box.targetHeight);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (box.scale > 0) {
        // Nothing of the layout spills into the bars.
        cairo_rectangle(cr, box.offsetX, box.offsetY, box.layout.x * box.scale, box.layout.y * box.scale);
        cairo_clip(cr);
        const cairo_matrix_t layout = box.LayoutMatrix();
        SceneManager& scenes = loop.Scenes();
        std::vector<Scene*> order = scenes.LoadedScenes();
        order.push_back(&scenes.Survivors());
        for (const Scene* scene : order) {
            for (const auto& root : scene->Roots()) {
                DrawObject(cr, *root, layout, 1.0, nullptr);
            }
        }
    }
    cairo_restore(cr);
    EndFrame();
}

void ViewRenderer::EndFrame() {
    ++frame_;
    sprites_.EndFrame();
    pictures_.EndFrame();
    texts_.EndFrame();
    if (frame_ % 64 == 0) {
        std::erase_if(layers_, [](const auto& entry) { return entry.second.layer.expired(); });
    }
}

void ViewRenderer::DrawObject(cairo_t* cr, const ViewObject& object, const cairo_matrix_t& parent,
                              double alpha, const ViewObject* bakeRoot) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const Views views = ViewsOf(object);
    if (views.layer != nullptr && bakeRoot != &object) {
        const double own = views.group != nullptr ? views.group->alpha : 1.0;
        DrawLayer(cr, object, *views.layer, parent, alpha * own);
        return;
    }
    if (views.group != nullptr && bakeRoot != &object) {
        alpha *= std::clamp(static_cast<double>(views.group->alpha), 0.0, 1.0);
    }
    if (alpha <= 0) {
        return;
    }
    const cairo_matrix_t matrix = ViewGeometry::ObjectMatrix(parent, object);
    // An object scaled to nothing (a dialog's pop starts and its close ends at scale 0) shows nothing,
    // nor do its children. Its matrix cannot be inverted: handed to cairo, it would stop every drawing of
    // the rest of the frame.
    if (!IsInvertible(matrix)) {
        return;
    }
    const cairo_matrix_t content = ViewGeometry::ContentMatrix(matrix);
    const ViewGeometry::Rect rect = ViewGeometry::ContentRect(object);
    if (rect.width > 0 && rect.height > 0) {
        if (views.image != nullptr) {
            DrawImage(cr, *views.image, content, rect, alpha);
        } else if (views.rawImage != nullptr) {
            DrawRawImage(cr, *views.rawImage, content, rect, alpha);
        } else if (views.slider != nullptr) {
            DrawSlider(cr, *views.slider, content, rect, alpha);
        } else if (views.toggle != nullptr) {
            DrawToggle(cr, *views.toggle, content, rect, alpha);
        }
        if (views.text != nullptr) {
            DrawText(cr, *views.text, content, rect, alpha);
        }
    }
    for (const auto& child : object.Children()) {
        DrawObject(cr, *child, matrix, alpha, bakeRoot);
    }
}

void ViewRenderer::DrawLayer(cairo_t* cr, const ViewObject& object, const StaticLayer& layer,
                             const cairo_matrix_t& parent, double alpha) {
    if (alpha <= 0) {
        return;
    }
    const cairo_matrix_t matrix = ViewGeometry::ObjectMatrix(parent, object);
    const ViewGeometry::Rect bounds =
        ViewGeometry::DeviceBounds(ViewGeometry::ContentMatrix(matrix), ViewGeometry::ContentRect(object));
    const int x = static_cast<int>(std::floor(bounds.x));
    const int y = static_cast<int>(std::floor(bounds.y));
    const int width = static_cast<int>(std::ceil(bounds.x + bounds.width)) - x;
    const int height = static_cast<int>(std::ceil(bounds.y + bounds.height)) - y;
    if (width <= 0 || height <= 0) {
        return;
    }
    LayerEntry& entry = layers_[&layer];
    if (entry.layer.lock().get() != &layer) {
        entry = {};
        entry.layer = std::static_pointer_cast<const Component>(layer.shared_from_this());
    }
    const bool sameMatrix = entry.matrix.xx == matrix.xx && entry.matrix.yx == matrix.yx &&
                            entry.matrix.xy == matrix.xy && entry.matrix.yy == matrix.yy &&
                            entry.matrix.x0 == matrix.x0 && entry.matrix.y0 == matrix.y0;
    if (!entry.valid || entry.version != layer.Version() || !sameMatrix || entry.x != x || entry.y != y) {
        entry.surface = MakeImageSurface(width, height);
        entry.valid = entry.surface != nullptr;
        entry.version = layer.Version();
        entry.matrix = matrix;
        entry.x = x;
        entry.y = y;
        if (!entry.valid) {
            return;
        }
        ++layerDraws_;
        ContextPtr layerCr(cairo_create(entry.surface.get()));
        cairo_matrix_t shifted = parent;
        shifted.x0 -= x;
        shifted.y0 -= y;
        // The layer's picture has pixels of its own, starting at its top left corner.
        const cairo_matrix_t base = pixelBase_;
        pixelBase_ = Identity();
        DrawObject(layerCr.get(), object, shifted, 1.0, &object);
        pixelBase_ = base;
        cairo_surface_flush(entry.surface.get());
    }
    cairo_save(cr);
    SetMatrix(cr, Identity());
    cairo_set_source_surface(cr, entry.surface.get(), x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void ViewRenderer::PaintSurface(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& content,
                                const ViewGeometry::Rect& rect, double alpha) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (ViewGeometry::IsAxisAligned(content)) {
        const PixelRect pixels = Pin(ViewGeometry::DeviceBounds(content, rect));
        if (pixels.width == width && pixels.height == height) {
            SetMatrix(cr, Identity());
            cairo_set_source_surface(cr, surface, pixels.x, pixels.y);
            cairo_paint_with_alpha(cr, alpha);
            return;
        }
    }
    SetMatrix(cr, content);
    cairo_translate(cr, rect.x, rect.y);
    cairo_scale(cr, rect.width / width, rect.height / height);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void ViewRenderer::DrawImage(cairo_t* cr, const Image& image, const cairo_matrix_t& content,
                             ViewGeometry::Rect rect, double alpha) {
    alpha *= image.color.a;
    if (alpha <= 0 || image.fillAmount <= 0) {
        return;
    }
    const Sprite& sprite = image.sprite;
    cairo_save(cr);
    if (image.fillAmount < 1) {
        SetMatrix(cr, content);
        ClipFill(cr, image, rect);
    }
    if (sprite.picture) {
        if (cairo_surface_t* surface = pictures_.Get(sprite.picture)) {
            PaintSurface(cr, surface, content, rect, alpha);
        }
    } else if (!sprite.name.empty()) {
        if (image.preserveAspect) {
            if (const auto natural = sprites_.NaturalSize(sprite.name)) {
                const double fit = std::min(rect.width / natural->x, rect.height / natural->y);
                const double w = natural->x * fit;
                const double h = natural->y * fit;
                rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
            }
        }
        int width = 0;
        int height = 0;
        if (ViewGeometry::IsAxisAligned(content) && std::abs(ScaleOf(content) / frameScale_ - 1) < 0.002) {
            const PixelRect pixels = Pin(ViewGeometry::DeviceBounds(content, rect));
            width = pixels.width;
            height = pixels.height;
        } else {
            const double scale = RasterScale(content);
            width = static_cast<int>(std::lround(rect.width * scale));
            height = static_cast<int>(std::lround(rect.height * scale));
        }
        if (width > 0 && height > 0) {
            if (cairo_surface_t* raster = sprites_.Raster(sprite.name, width, height, TintOf(image.color))) {
                PaintSurface(cr, raster, content, rect, alpha);
            } else {
                SetMatrix(cr, content);
                DrawPlaceholder(cr, rect, alpha);
            }
        }
    } else {
        SetMatrix(cr, content);
        if (ViewGeometry::IsAxisAligned(content)) {
            const PixelRect pixels = Pin(ViewGeometry::DeviceBounds(content, rect));
            SetMatrix(cr, Identity());
            cairo_rectangle(cr, pixels.x, pixels.y, pixels.width, pixels.height);
        } else {
            cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        }
        cairo_set_source_rgba(cr, image.color.r, image.color.g, image.color.b, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void ViewRenderer::DrawRawImage(cairo_t* cr, const RawImage& image, const cairo_matrix_t& content,
                                const ViewGeometry::Rect& rect, double alpha) {
    alpha *= image.color.a;
    if (alpha <= 0) {
        return;
    }
    cairo_save(cr);
    if (cairo_surface_t* surface = pictures_.Get(image.texture)) {
        PaintSurface(cr, surface, content, rect, alpha);
    } else {
        SetMatrix(cr, content);
        cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        cairo_set_source_rgba(cr, image.color.r, image.color.g, image.color.b, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void ViewRenderer::DrawText(cairo_t* cr, const TextLabel& label, const cairo_matrix_t& content,
                            const ViewGeometry::Rect& rect, double alpha) {
    alpha *= label.color.a;
    if (alpha <= 0 || label.text.empty()) {
        return;
    }
    const double scale = RasterScale(content);
    const TextRenderer::Rendered text = texts_.Render(label, rect.width, scale);
    if (text.surface == nullptr) {
        return;
    }
    cairo_save(cr);
    if (ViewGeometry::IsAxisAligned(content) && std::abs(ScaleOf(content) - scale) < 1e-9) {
        const ViewGeometry::Rect device = ViewGeometry::DeviceBounds(content, rect);
        const double top = device.y + (device.height - text.height) / 2;
        SetMatrix(cr, Identity());
        cairo_set_source_surface(cr, text.surface, std::lround(device.x + text.x), std::lround(top + text.y));
    } else {
        SetMatrix(cr, content);
        cairo_translate(cr, rect.x, rect.y + (rect.height - text.height / scale) / 2);
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_set_source_surface(cr, text.surface, text.x, text.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    }
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void ViewRenderer::DrawSlider(cairo_t* cr, const Slider& slider, const cairo_matrix_t& content,
                              const ViewGeometry::Rect& rect, double alpha) {
    cairo_save(cr);
    SetMatrix(cr, content);
    const double radius = rect.height / 2;
    RoundedRectangle(cr, rect, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * alpha);
    cairo_fill(cr);
    const double value = std::clamp(static_cast<double>(slider.NormalizedValue()), 0.0, 1.0);
    if (value > 0) {
        RoundedRectangle(cr, {rect.x, rect.y, std::max(rect.height, rect.width * value), rect.height},
                         radius);
        cairo_set_source_rgba(cr, 0.98, 0.75, 0.18, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void ViewRenderer::DrawToggle(cairo_t* cr, const Toggle& toggle, const cairo_matrix_t& content,
                              const ViewGeometry::Rect& rect, double alpha) {
    cairo_save(cr);
    SetMatrix(cr, content);
    const double radius = rect.height / 2;
    RoundedRectangle(cr, rect, radius);
    if (toggle.IsOn()) {
        cairo_set_source_rgba(cr, 0.26, 0.72, 0.38, alpha);
    } else {
        cairo_set_source_rgba(cr, 0.45, 0.47, 0.5, alpha);
    }
    cairo_fill(cr);
    const double knob = radius * 0.8;
    const double cx = toggle.IsOn() ? rect.x + rect.width - radius : rect.x + radius;
    cairo_arc(cr, cx, rect.y + radius, knob, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

SurfacePtr ViewRenderer::RenderSurface(FrameLoop& loop, int width, int height) {
    SurfacePtr surface = MakeImageSurface(width, height);
    if (!surface) {
        return nullptr;
    }
    ContextPtr cr(cairo_create(surface.get()));
    DrawFrame(cr.get(), loop, width, height);
    cairo_surface_flush(surface.get());
    return surface;
}

bool ViewRenderer::RenderToPng(FrameLoop& loop, const std::filesystem::path& file, int width, int height,
                               std::string* error) {
    SurfacePtr surface = RenderSurface(loop, width, height);
    if (!surface) {
        if (error != nullptr) {
            *error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
        }
        return false;
    }
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr) {
            *error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
        }
        return false;
    }
    return true;
}

bool ViewRenderer::RenderToPicture(FrameLoop& loop, int width, int height, Picture& out) {
    SurfacePtr surface = RenderSurface(loop, width, height);
    if (!surface) {
        return false;
    }
    out = PictureSurfaces::ToPicture(surface.get());
    return !out.Empty();
}

}  // namespace ludo
