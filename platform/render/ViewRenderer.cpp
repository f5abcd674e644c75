/*
 * Draws the scenes' views with cairo in two stages. Collecting walks the object trees and turns
 * what is visible into a flat list of items in paint order, with pictures, places and pixel boxes
 * already settled; drawing then paints that list. DrawFrame paints a whole frame into a caller's
 * context, while Update keeps the last frame and repaints just the region that the damage tracker
 * finds changed. BeginFrame must come first, since it sets the pixel base, frame scale and layout
 * box that the later steps read, and EndFrame comes last, once the items are cleared. Static
 * layers are baked into pictures by the same collecting and drawing code.
 */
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
#include "platform/render/CairoShapes.h"

namespace ludo {

namespace {

// The views of one object, found in one pass over its components.
struct Views {
    // A null slot means the object has no enabled view of that kind. The pointers are borrowed
    // from the object's components.
    const Image* image = nullptr;
    const RawImage* rawImage = nullptr;
    const TextLabel* text = nullptr;
    const Slider* slider = nullptr;
    const Toggle* toggle = nullptr;
    const OpacityGroup* group = nullptr;
    const StaticLayer* layer = nullptr;
};

// Puts the component in the slot if the slot is free and the type fits, so the first component of
// a kind wins. The result tells the caller whether to go on to the next slot.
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
        // The chain stops at the first slot that takes the component.
        Take(c, views.image) || Take(c, views.rawImage) || Take(c, views.text) || Take(c, views.slider) ||
            Take(c, views.toggle) || Take(c, views.group) || Take(c, views.layer);
    }
    return views;
}

// Alpha is left out of the tint: it goes into artAlpha and is applied when the art is painted, so
// a fade does not ask for a differently tinted raster.
SpriteLibrary::Tint TintOf(const Color& color) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

const cairo_matrix_t& Identity() {
    static const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
    return identity;
}

// The determinant is the factor by which the matrix changes areas. A scale of 0.000001 on both
// axes gives about 1e-12 and counts as nothing; infinite and NaN values are refused as well.
bool IsInvertible(const cairo_matrix_t& m) {
    const double determinant = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(determinant) && std::abs(determinant) > 1e-12;
}

// The lengths of the two mapped unit vectors, of which the larger is taken. Rotation does not
// change them: a quarter turn at scale 2 still gives 2.
double ScaleOf(const cairo_matrix_t& m) {
    return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

}  // namespace

// What one object draws in a frame, found before anything is drawn: its views, its matrix, the pictures
// it paints and where, and the box of device pixels all of that can touch.
struct ViewRenderer::Item {
    enum class Art { None, Colour, Surface, Placeholder, Slider, Toggle };

    const ViewObject* object = nullptr;
    Views views;
    cairo_matrix_t content{};
    // The object's rectangle in its content space; the art may take a part of it (a kept aspect).
    ViewGeometry::Rect rect;
    // Starts as the whole rectangle; ResolveImage narrows it when the aspect is kept.
    ViewGeometry::Rect artRect;
    // The opacity groups of the object and its ancestors multiplied together; artAlpha and
    // textAlpha add the alpha of the view's own colour.
    double alpha = 1;
    Art art = Art::None;
    double artAlpha = 0;
    Color color;
    // The surface the art paints: pixel for pixel at (x, y) when pinned, else under the content matrix.
    cairo_surface_t* surface = nullptr;
    bool pinned = false;
    int x = 0;
    int y = 0;
    TextRenderer::Rendered text;
    double textAlpha = 0;
    double textScale = 1;
    bool textPinned = false;
    int textX = 0;
    int textY = 0;
    // Set for a baked layer, which is then the item's whole content: views, matrices and art stay
    // at their defaults, so code that reads items must test this first.
    const LayerEntry* layer = nullptr;
    // Must cover every pixel the item can change. Drawing skips items whose box misses the damaged
    // region, and Collect drops those whose box is empty.
    cairo_rectangle_int_t box{};
};

ViewRenderer::ViewRenderer(std::filesystem::path assetFolder) : sprites_(std::move(assetFolder)) {}

ViewRenderer::~ViewRenderer() = default;

// Picks the scale at which art and text are rasterised. Using coarse steps lets an object that
// grows or shrinks over many frames share a few rasters instead of needing a new one each frame.
double ViewRenderer::RasterScale(const cairo_matrix_t& content) const {
    const double scale = ScaleOf(content);
    if (frameScale_ <= 0 || scale <= 0) {
        return scale;
    }
    // With a frame scale of 2 and a content scale of 3 the ratio is 1.5; log2 times 4 is 2.34,
    // rounded up to 3, so the result is 2 x 2^0.75, about 3.36. Taking off 1e-6 keeps a ratio that
    // sits on a step, such as 2, from being pushed to the next by rounding error.
    const double ratio = scale / frameScale_;
    if (std::abs(ratio - 1) < 0.002) {
        return frameScale_;
    }
    // Quarter steps of a power of two, rounded up so the art is never drawn smaller than it shows.
    return frameScale_ * std::exp2(std::ceil(std::log2(ratio) * 4 - 1e-6) / 4);
}

// Replaces the context's matrix instead of adding to it. The given matrix applies first and the
// pixel base after it, so callers think in target pixels.
void ViewRenderer::SetMatrix(cairo_t* cr, const cairo_matrix_t& pixels) const {
    cairo_matrix_t matrix;
    cairo_matrix_multiply(&matrix, &pixels, &pixelBase_);
    cairo_set_matrix(cr, &matrix);
}

// A null context stands for an image of the renderer's own, where one unit is one pixel. The
// letterbox is fitted to real pixels: a 400-wide widget at density 2 is fitted as 800.
Letterbox ViewRenderer::BeginFrame(cairo_t* cr, FrameLoop& loop, int width, int height) {
    // Work in the target's own pixels, wherever the caller's context starts (a widget inside a window)
    // and however dense its surface is (a window on a screen that doubles every pixel).
    double densityX = 1;
    double densityY = 1;
    pixelBase_ = Identity();
    if (cr != nullptr) {
        cairo_surface_get_device_scale(cairo_get_target(cr), &densityX, &densityY);
        cairo_get_matrix(cr, &pixelBase_);
        // Cairo multiplies by the device scale after the context's matrix, so dividing by it here
        // makes one unit one device pixel.
        cairo_matrix_scale(&pixelBase_, 1 / densityX, 1 / densityY);
    }
    const Letterbox box = Letterbox::Fit(loop.ScreenSize(), static_cast<int>(std::lround(width * densityX)),
                                         static_cast<int>(std::lround(height * densityY)));
    frameScale_ = box.scale;
    const ViewGeometry::Rect layout{box.offsetX, box.offsetY, box.layout.x * box.scale,
                                    box.layout.y * box.scale};
    // The layout in whole pixels, cut to the target. Items outside it are dropped while
    // collecting.
    layoutBox_ =
        CairoShapes::Intersect(CairoShapes::Cover(layout, 0), {0, 0, box.targetWidth, box.targetHeight});
    return box;
}

void ViewRenderer::CollectScenes(FrameLoop& loop, const Letterbox& box, std::vector<Item>& out) {
    if (box.scale <= 0) {
        return;
    }
    const cairo_matrix_t layout = box.LayoutMatrix();
    SceneManager& scenes = loop.Scenes();
    std::vector<Scene*> order = scenes.LoadedScenes();
    // The survivors' scene goes last, so its objects are painted over those of the loaded scenes.
    order.push_back(&scenes.Survivors());
    for (const Scene* scene : order) {
        for (const auto& root : scene->Roots()) {
            Collect(*root, layout, 1.0, nullptr, out);
        }
    }
}

// Fills items_ in up to two passes. The first runs with misses deferred; if DrawDeferred then
// reports true, the list is built again, since the first one may hold placeholders or lack art.
void ViewRenderer::CollectReady(FrameLoop& loop, const Letterbox& box) {
    // This has to precede collecting, because labels are laid out and drawn while the items are
    // collected.
    if (const std::shared_ptr<PangoFontMap> fonts = sprites_.TakePrefetched()) {
        texts_.UseFonts(fonts.get());
    }
    items_.clear();
    sprites_.DeferMisses(true);
    CollectScenes(loop, box, items_);
    sprites_.DeferMisses(false);
    if (sprites_.DrawDeferred()) {
        items_.clear();
        CollectScenes(loop, box, items_);
    }
}

void ViewRenderer::DrawFrame(cairo_t* cr, FrameLoop& loop, int width, int height) {
    cairo_save(cr);
    const Letterbox box = BeginFrame(cr, loop, width, height);
    CollectReady(loop, box);
    DrawItems(cr, box, items_, nullptr);
    cairo_restore(cr);
    // Items hold bare pointers to views and cached surfaces, so the list is emptied before
    // EndFrame lets the caches drop anything.
    items_.clear();
    EndFrame();
}

// Brings the kept frame up to date and returns the region that changed, in pixels; the region is
// empty when there is nothing to show or no image can be made.
RegionPtr ViewRenderer::Update(FrameLoop& loop, int width, int height) {
    if (width <= 0 || height <= 0) {
        return RegionPtr(cairo_region_create());
    }
    if (!lastFrame_ || cairo_image_surface_get_width(lastFrame_.get()) != width ||
        cairo_image_surface_get_height(lastFrame_.get()) != height) {
        lastFrame_ = MakeImageSurface(width, height);
        // A new image holds nothing of the last frame, so the tracker must not compare against it.
        damage_.Invalidate();
        if (!lastFrame_) {
            return RegionPtr(cairo_region_create());
        }
    }
    const Letterbox box = BeginFrame(nullptr, loop, width, height);
    CollectReady(loop, box);
    damage_.Begin(width, height);
    // Every item is reported, changed or not, in paint order. One look_ is reused for all of them;
    // Describe clears it first.
    for (const Item& item : items_) {
        Describe(item, look_);
        damage_.Add(item.object, item.box, look_);
    }
    RegionPtr region = damage_.End();
    if (!cairo_region_is_empty(region.get())) {
        ContextPtr cr(cairo_create(lastFrame_.get()));
        DrawItems(cr.get(), box, items_, region.get());
        cr.reset();
        cairo_surface_flush(lastFrame_.get());
    }
    items_.clear();
    EndFrame();
    return region;
}

void ViewRenderer::EndFrame() {
    ++frame_;
    sprites_.EndFrame();
    pictures_.EndFrame();
    texts_.EndFrame();
    scaled_.EndFrame();
    // Entries of destroyed layers wait for the sweep on every 64th frame. Until then CollectLayer
    // tells them apart by their weak pointer.
    if (frame_ % 64 == 0) {
        std::erase_if(layers_, [](const auto& entry) { return entry.second.layer.expired(); });
    }
}

// Walks the tree depth first and adds a parent before its children, so children are painted over
// it. bakeRoot is the layer object whose picture is being made, or null when collecting for the
// screen.
void ViewRenderer::Collect(const ViewObject& object, const cairo_matrix_t& parent, double alpha,
                           const ViewObject* bakeRoot, std::vector<Item>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const Views views = ViewsOf(object);
    // While a layer is baked, its own object comes through here again; the bakeRoot test lets it
    // pass as a plain object instead of starting the bake anew without end.
    if (views.layer != nullptr && bakeRoot != &object) {
        const double own = views.group != nullptr ? views.group->alpha : 1.0;
        CollectLayer(object, *views.layer, parent, alpha * own, bakeRoot, out);
        return;
    }
    // The bake root's own group is left out of the picture and applied when the picture is
    // painted, so fading a layer needs no new bake.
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
    Item item;
    item.object = &object;
    item.views = views;
    item.content = ViewGeometry::ContentMatrix(matrix);
    item.rect = ViewGeometry::ContentRect(object);
    item.artRect = item.rect;
    item.alpha = alpha;
    // An object without an area draws nothing itself, but its children are still visited below.
    if (item.rect.width > 0 && item.rect.height > 0) {
        // One object shows one kind of art: an image wins over a raw image, and that over a slider
        // or toggle. Text is separate and can lie on top of any of them.
        if (views.image != nullptr) {
            ResolveImage(item);
        } else if (views.rawImage != nullptr) {
            ResolveRawImage(item);
        } else if (views.slider != nullptr || views.toggle != nullptr) {
            item.art = views.slider != nullptr ? Item::Art::Slider : Item::Art::Toggle;
            ViewGeometry::Rect reach = item.rect;
            // A slider's bar is never narrower than it is high.
            reach.width = std::max(reach.width, reach.height);
            item.box = CairoShapes::Cover(ViewGeometry::DeviceBounds(item.content, reach), 1);
        }
        if (views.text != nullptr) {
            ResolveText(item);
        }
        // Inside a bake the coordinates start at the layer's corner, so the layout box, which is
        // in screen pixels, does not apply.
        if (bakeRoot == nullptr) {
            item.box = CairoShapes::Intersect(item.box, layoutBox_);
        }
        if (!CairoShapes::Empty(item.box)) {
            out.push_back(item);
        }
    }
    for (const auto& child : object.Children()) {
        // Children get the object's matrix and not the flipped content matrix. They are not
        // clipped to the parent's rectangle.
        Collect(*child, matrix, alpha, bakeRoot, out);
    }
}

// Adds a single item for a layer's whole subtree and bakes its picture first when the stored one
// no longer fits. Alpha here already includes the layer's own group.
void ViewRenderer::CollectLayer(const ViewObject& object, const StaticLayer& layer,
                                const cairo_matrix_t& parent, double alpha, const ViewObject* bakeRoot,
                                std::vector<Item>& out) {
    if (alpha <= 0) {
        return;
    }
    const cairo_matrix_t matrix = ViewGeometry::ObjectMatrix(parent, object);
    // The picture is as large as the object's rectangle in whole pixels, so children reaching
    // beyond that rectangle are cut off.
    const cairo_rectangle_int_t bounds = CairoShapes::Cover(
        ViewGeometry::DeviceBounds(ViewGeometry::ContentMatrix(matrix), ViewGeometry::ContentRect(object)),
        0);
    if (CairoShapes::Empty(bounds)) {
        return;
    }
    LayerEntry& entry = layers_[&layer];
    // As with labels, a new layer may get the address of a destroyed one; the weak pointer reveals
    // it and the entry starts afresh.
    if (entry.layer.lock().get() != &layer) {
        entry = {};
        entry.layer = std::static_pointer_cast<const Component>(layer.shared_from_this());
    }
    const bool sameMatrix = entry.matrix.xx == matrix.xx && entry.matrix.yx == matrix.yx &&
                            entry.matrix.xy == matrix.xy && entry.matrix.yy == matrix.yy &&
                            entry.matrix.x0 == matrix.x0 && entry.matrix.y0 == matrix.y0;
    // Rebakes when the layer's version, its matrix or the corner of its bounds changed, or when
    // the last bake was incomplete. The comparison is exact, so a layer that moves is baked again
    // in each frame of the movement.
    if (!entry.valid || entry.version != layer.Version() || !sameMatrix || entry.x != bounds.x ||
        entry.y != bounds.y) {
        entry.surface = MakeImageSurface(bounds.width, bounds.height);
        entry.valid = entry.surface != nullptr;
        entry.version = layer.Version();
        entry.matrix = matrix;
        entry.x = bounds.x;
        entry.y = bounds.y;
        // The entry stays invalid, so the next frame tries again; in this one the layer is not
        // shown.
        if (!entry.valid) {
            return;
        }
        // Each bake gets a new number. Describe reports it, which is how the damage tracker learns
        // that the picture changed.
        entry.drawing = ++layerDraws_;
        // The layer's picture has pixels of its own, starting at its top left corner.
        cairo_matrix_t shifted = parent;
        // The parent's offset is in device pixels: with bounds starting at (120, 40), what stood
        // at that pixel now lands on (0, 0).
        shifted.x0 -= bounds.x;
        shifted.y0 -= bounds.y;
        const cairo_matrix_t base = pixelBase_;
        // The picture has no caller's context under it, so the screen's pixel base must be out of
        // the way while baking and put back afterwards.
        pixelBase_ = Identity();
        std::vector<Item> baked;
        const std::size_t deferred = sprites_.DeferredCount();
        // The parent's matrix is passed because Collect applies the object's own transform. Alpha
        // starts at 1, as the real one is applied when the picture is painted.
        Collect(object, shifted, 1.0, &object, baked);
        ContextPtr layerCr(cairo_create(entry.surface.get()));
        for (const Item& item : baked) {
            DrawItem(layerCr.get(), item);
        }
        pixelBase_ = base;
        cairo_surface_flush(entry.surface.get());
        // Art still to be drawn for this frame is missing from the picture: it is baked again once that
        // art is there.
        entry.valid = sprites_.DeferredCount() == deferred;
    }
    Item item;
    item.object = &object;
    item.alpha = alpha;
    item.layer = &entry;
    // A layer nested in another bake keeps its full bounds, since they are in the outer picture's
    // pixels.
    item.box = bakeRoot == nullptr ? CairoShapes::Intersect(bounds, layoutBox_) : bounds;
    if (!CairoShapes::Empty(item.box)) {
        out.push_back(item);
    }
}

// Settles how a surface is painted. Upright art is pinned to whole pixels and copied one to one,
// which keeps it sharp; turned art stays under the content matrix and is filtered when drawn.
void ViewRenderer::ResolveSurface(Item& item, cairo_surface_t* surface, const ViewGeometry::Rect& rect) {
    item.art = Item::Art::Surface;
    item.surface = surface;
    const ViewGeometry::Rect device = ViewGeometry::DeviceBounds(item.content, rect);
    // The extra pixel on each side covers the soft edges of filtered drawing. Pinned art replaces
    // this box below with its exact pixels.
    item.box = CairoShapes::Cover(device, 1);
    if (!ViewGeometry::IsAxisAligned(item.content)) {
        return;
    }
    const cairo_rectangle_int_t pixels = CairoShapes::Pin(device);
    if (CairoShapes::Empty(pixels)) {
        return;
    }
    if (pixels.width != cairo_image_surface_get_width(surface) ||
        pixels.height != cairo_image_surface_get_height(surface)) {
        cairo_surface_t* scaled = scaled_.Get(surface, pixels.width, pixels.height);
        // Without a scaled copy the item stays unpinned: DrawArt then stretches the original
        // surface, and the wider box set above still holds.
        if (scaled == nullptr) {
            return;
        }
        item.surface = scaled;
    }
    item.pinned = true;
    item.x = pixels.x;
    item.y = pixels.y;
    item.box = pixels;
}

// Chooses the art of an image: a picture given directly comes first, then a plain colour when the
// sprite has no name, then the named sprite's raster. Where it returns early without setting the
// art, the item draws none, though its text may still show.
void ViewRenderer::ResolveImage(Item& item) {
    const Image& image = *item.views.image;
    item.color = image.color;
    item.artAlpha = item.alpha * image.color.a;
    if (item.artAlpha <= 0 || image.fillAmount <= 0) {
        return;
    }
    const Sprite& sprite = image.sprite;
    if (sprite.picture) {
        if (cairo_surface_t* surface = pictures_.Get(sprite.picture)) {
            ResolveSurface(item, surface, item.rect);
        }
        return;
    }
    if (sprite.name.empty()) {
        item.art = Item::Art::Colour;
        item.box = CairoShapes::Cover(ViewGeometry::DeviceBounds(item.content, item.rect), 1);
        return;
    }
    // A reference, so that fitting the aspect below changes the item's artRect, which drawing uses
    // later.
    ViewGeometry::Rect& rect = item.artRect;
    if (image.preserveAspect) {
        if (const auto natural = sprites_.NaturalSize(sprite.name)) {
            // The smaller ratio makes the whole sprite fit. A 50 x 50 sprite in a 200 x 100
            // rectangle gets min(4, 2) = 2, so it is 100 x 100 and starts 50 in from the left.
            const double fit = std::min(rect.width / natural->x, rect.height / natural->y);
            const double w = natural->x * fit;
            const double h = natural->y * fit;
            rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
        }
    }
    int width = 0;
    int height = 0;
    // Upright art at the frame's scale asks for the very pixel size it will be pinned to, so
    // ResolveSurface need not scale it again. Other art takes a stepped scale and is resized when
    // shown.
    if (ViewGeometry::IsAxisAligned(item.content) &&
        std::abs(ScaleOf(item.content) / frameScale_ - 1) < 0.002) {
        const cairo_rectangle_int_t pixels = CairoShapes::Pin(ViewGeometry::DeviceBounds(item.content, rect));
        width = pixels.width;
        height = pixels.height;
    } else {
        const double scale = RasterScale(item.content);
        width = static_cast<int>(std::lround(rect.width * scale));
        height = static_cast<int>(std::lround(rect.height * scale));
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    if (cairo_surface_t* raster = sprites_.Raster(sprite.name, width, height, TintOf(image.color))) {
        ResolveSurface(item, raster, rect);
        return;
    }
    item.art = Item::Art::Placeholder;
    // The placeholder reaches past its rectangle by an amount in content units, turned into device
    // pixels here and rounded up so the box is not too small.
    const int reach =
        static_cast<int>(std::ceil(CairoShapes::PlaceholderReach(rect) * ScaleOf(item.content)));
    item.box = CairoShapes::Cover(ViewGeometry::DeviceBounds(item.content, rect), 1 + reach);
}

void ViewRenderer::ResolveRawImage(Item& item) {
    const RawImage& image = *item.views.rawImage;
    item.color = image.color;
    item.artAlpha = item.alpha * image.color.a;
    if (item.artAlpha <= 0) {
        return;
    }
    // Unlike an image's picture, a texture without a surface falls back to a rectangle in the
    // view's colour.
    if (cairo_surface_t* surface = pictures_.Get(image.texture)) {
        ResolveSurface(item, surface, item.rect);
        return;
    }
    item.art = Item::Art::Colour;
    item.box = CairoShapes::Cover(ViewGeometry::DeviceBounds(item.content, item.rect), 1);
}

void ViewRenderer::ResolveText(Item& item) {
    const TextLabel& label = *item.views.text;
    item.textAlpha = item.alpha * label.color.a;
    if (item.textAlpha <= 0 || label.text.empty()) {
        return;
    }
    item.textScale = RasterScale(item.content);
    if (item.textScale <= 0) {
        return;
    }
    // The width goes in as layout pixels and the picture comes back in device pixels at textScale,
    // hence the divisions by that scale further down.
    item.text = texts_.Render(label, item.rect.width, item.textScale);
    if (item.text.surface == nullptr) {
        return;
    }
    const int width = cairo_image_surface_get_width(item.text.surface);
    const int height = cairo_image_surface_get_height(item.text.surface);
    cairo_rectangle_int_t box{};
    // The picture can be copied pixel for pixel when it was made at exactly the scale shown. A
    // label at 1.1 times the frame scale is made at about 1.19 times and has to be shrunk while
    // drawing.
    if (ViewGeometry::IsAxisAligned(item.content) &&
        std::abs(ScaleOf(item.content) - item.textScale) < 1e-9) {
        const ViewGeometry::Rect device = ViewGeometry::DeviceBounds(item.content, item.rect);
        // Centres the text by its logical height: 20 high in a box of 60 starts 20 down. Text
        // taller than the box gets a negative offset and sticks out equally above and below.
        const double top = device.y + (device.height - item.text.height) / 2;
        item.textPinned = true;
        item.textX = static_cast<int>(std::lround(device.x + item.text.x));
        item.textY = static_cast<int>(std::lround(top + item.text.y));
        box = {item.textX, item.textY, width, height};
    } else {
        // These steps must match the transform in DrawText, or the box would not cover the pixels
        // that get painted.
        cairo_matrix_t matrix = item.content;
        cairo_matrix_translate(&matrix, item.rect.x,
                               item.rect.y + (item.rect.height - item.text.height / item.textScale) / 2);
        cairo_matrix_scale(&matrix, 1 / item.textScale, 1 / item.textScale);
        box = CairoShapes::Cover(
            ViewGeometry::DeviceBounds(
                matrix, {item.text.x, item.text.y, static_cast<double>(width), static_cast<double>(height)}),
            1);
    }
    // Joined with the box of the art, since text may be larger than its object.
    item.box = CairoShapes::Union(item.box, box);
}

// Writes down what decides an item's appearance, for comparison with the frame before. A view
// property that changes the drawing must be added here too, or Update will leave old pixels in
// place.
void ViewRenderer::Describe(const Item& item, DamageTracker::Look& look) {
    look.Clear();
    // The bake number stands for everything inside the layer, its place included, because a move
    // causes a new bake.
    if (item.layer != nullptr) {
        look.Add(item.layer->drawing);
        look.Add(item.alpha);
        return;
    }
    const cairo_matrix_t& m = item.content;
    for (const double value : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, item.rect.x, item.rect.y, item.rect.width,
                               item.rect.height, item.alpha}) {
        look.Add(value);
    }
    // The kind of art can change while the view does not, as when a placeholder gives way to the
    // finished raster.
    look.Add(static_cast<double>(item.art));
    // The order of the tests is the one Collect uses to choose the art, so the values recorded
    // belong to the view that is drawn.
    if (const Image* image = item.views.image) {
        look.Add(image->sprite.name);
        look.Add(std::static_pointer_cast<const void>(image->sprite.picture));
        for (const float value :
             {image->color.r, image->color.g, image->color.b, image->color.a, image->fillAmount}) {
            look.Add(value);
        }
        look.Add(static_cast<double>(image->fillMethod));
        look.Add(image->preserveAspect ? 1.0 : 0.0);
        look.Add(static_cast<double>(image->mask));
    } else if (const RawImage* raw = item.views.rawImage) {
        look.Add(std::static_pointer_cast<const void>(raw->texture));
        for (const float value : {raw->color.r, raw->color.g, raw->color.b, raw->color.a}) {
            look.Add(value);
        }
    } else if (item.views.slider != nullptr) {
        look.Add(item.views.slider->NormalizedValue());
    } else if (item.views.toggle != nullptr) {
        look.Add(item.views.toggle->IsOn() ? 1.0 : 0.0);
    }
    if (const TextLabel* label = item.views.text) {
        look.Add(label->text);
        for (const float value :
             {label->color.r, label->color.g, label->color.b, label->color.a, label->fontSize}) {
            look.Add(value);
        }
        look.Add(static_cast<double>(label->overflow));
        look.Add(static_cast<double>(label->alignment));
        look.Add(label->bold ? 1.0 : 0.0);
    }
}

// Paints the background and then the items in list order. A region limits the work to its
// rectangles; null means the whole target.
void ViewRenderer::DrawItems(cairo_t* cr, const Letterbox& box, const std::vector<Item>& items,
                             const cairo_region_t* region) {
    cairo_save(cr);
    SetMatrix(cr, Identity());
    if (region != nullptr) {
        // The rectangles join into one path, so the clip is the region as a whole.
        for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
            cairo_rectangle_int_t rect;
            cairo_region_get_rectangle(region, i, &rect);
            cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
        }
    } else {
        cairo_rectangle(cr, 0, 0, box.targetWidth, box.targetHeight);
    }
    cairo_clip(cr);
    // The gradient spans the full target height even when a small region is repainted, so new
    // pixels match the old ones around them.
    cairo_pattern_t* bars = cairo_pattern_create_linear(0, 0, 0, box.targetHeight);
    cairo_pattern_add_color_stop_rgb(bars, 0, barTop_.r, barTop_.g, barTop_.b);
    cairo_pattern_add_color_stop_rgb(bars, 1, barBottom_.r, barBottom_.g, barBottom_.b);
    cairo_set_source(cr, bars);
    // The context keeps its own reference to the pattern.
    cairo_pattern_destroy(bars);
    if (CoversLayout(items)) {
        // The first object hides the whole layout, so only the bars need painting.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Under the even-odd rule the inner rectangle cancels the outer one, which leaves the
        // frame between them.
        cairo_rectangle(cr, 0, 0, box.targetWidth, box.targetHeight);
        cairo_rectangle(cr, layoutBox_.x, layoutBox_.y, layoutBox_.width, layoutBox_.height);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else {
        cairo_paint(cr);
    }
    if (box.scale > 0) {
        // Nothing of the layout spills into the bars.
        cairo_rectangle(cr, box.offsetX, box.offsetY, box.layout.x * box.scale, box.layout.y * box.scale);
        cairo_clip(cr);
        for (const Item& item : items) {
            // An item that overlaps the region even in part is drawn whole, and the clip holds
            // back the rest. Unchanged items must be redrawn there too, as the background has just
            // been painted over them.
            if (region == nullptr ||
                cairo_region_contains_rectangle(region, &item.box) != CAIRO_REGION_OVERLAP_OUT) {
                DrawItem(cr, item);
            }
        }
    }
    cairo_restore(cr);
}

bool ViewRenderer::CoversLayout(const std::vector<Item>& items) const {
    if (items.empty()) {
        return false;
    }
    const Item& first = items.front();
    if (first.art != Item::Art::Colour || first.artAlpha < 1 || first.views.image == nullptr ||
        first.views.image->fillAmount < 1 || !ViewGeometry::IsAxisAligned(first.content)) {
        return false;
    }
    // Pinned the same way as DrawArt pins a plain colour, so the test is made on the pixels that
    // really get filled. One missing row or column makes it fail.
    const cairo_rectangle_int_t pixels =
        CairoShapes::Pin(ViewGeometry::DeviceBounds(first.content, first.rect));
    const cairo_rectangle_int_t covered = CairoShapes::Intersect(pixels, layoutBox_);
    return covered.x == layoutBox_.x && covered.y == layoutBox_.y && covered.width == layoutBox_.width &&
           covered.height == layoutBox_.height;
}

void ViewRenderer::DrawItem(cairo_t* cr, const Item& item) {
    if (item.layer != nullptr) {
        cairo_save(cr);
        SetMatrix(cr, Identity());
        cairo_set_source_surface(cr, item.layer->surface.get(), item.layer->x, item.layer->y);
        // Alpha applies to the finished picture as a whole, so overlapping children of a fading
        // layer do not show through one another.
        cairo_paint_with_alpha(cr, item.alpha);
        cairo_restore(cr);
        return;
    }
    if (item.art == Item::Art::Slider) {
        DrawSlider(cr, *item.views.slider, item.content, item.rect, item.alpha);
    } else if (item.art == Item::Art::Toggle) {
        DrawToggle(cr, *item.views.toggle, item.content, item.rect, item.alpha);
    } else if (item.art != Item::Art::None) {
        DrawArt(cr, item);
    }
    if (item.text.surface != nullptr) {
        DrawText(cr, item);
    }
}

// Sets the clips for mask and fill first, then paints the art through them. Cairo keeps a clip in
// device space, so it holds although the matrix is replaced afterwards.
void ViewRenderer::DrawArt(cairo_t* cr, const Item& item) {
    cairo_save(cr);
    if (item.views.image != nullptr && item.views.image->mask == Image::Mask::Circle) {
        SetMatrix(cr, item.content);
        const ViewGeometry::Rect& r = item.rect;
        // The circle sits in the middle of the object's rectangle and takes the shorter side: 80 x
        // 60 gives a radius of 30.
        cairo_arc(cr, r.x + r.width / 2, r.y + r.height / 2, std::min(r.width, r.height) / 2, 0, 2 * M_PI);
        cairo_clip(cr);
    }
    if (item.views.image != nullptr && item.views.image->fillAmount < 1) {
        SetMatrix(cr, item.content);
        CairoShapes::ClipFill(cr, *item.views.image, item.rect);
    }
    if (item.art == Item::Art::Surface && item.pinned) {
        SetMatrix(cr, Identity());
        cairo_set_source_surface(cr, item.surface, item.x, item.y);
        cairo_paint_with_alpha(cr, item.artAlpha);
    } else if (item.art == Item::Art::Surface) {
        // Turned art: the surface goes through the content matrix, filtered.
        const ViewGeometry::Rect& rect = item.artRect;
        const int width = cairo_image_surface_get_width(item.surface);
        const int height = cairo_image_surface_get_height(item.surface);
        SetMatrix(cr, item.content);
        cairo_translate(cr, rect.x, rect.y);
        // Maps the surface's pixels onto artRect, whatever size the raster was made at.
        cairo_scale(cr, rect.width / width, rect.height / height);
        cairo_set_source_surface(cr, item.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Padding repeats the border pixels, so filtering does not fade the edges into
        // transparency. It also goes on without end, which is why the clip to the surface's own
        // rectangle follows.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, item.artAlpha);
    } else if (item.art == Item::Art::Placeholder) {
        SetMatrix(cr, item.content);
        CairoShapes::Placeholder(cr, item.artRect, item.artAlpha);
    } else {
        // An upright rectangle is filled in whole pixels, without soft edges that could show as
        // seams between neighbours.
        if (ViewGeometry::IsAxisAligned(item.content)) {
            const cairo_rectangle_int_t pixels =
                CairoShapes::Pin(ViewGeometry::DeviceBounds(item.content, item.rect));
            SetMatrix(cr, Identity());
            cairo_rectangle(cr, pixels.x, pixels.y, pixels.width, pixels.height);
        } else {
            SetMatrix(cr, item.content);
            cairo_rectangle(cr, item.rect.x, item.rect.y, item.rect.width, item.rect.height);
        }
        cairo_set_source_rgba(cr, item.color.r, item.color.g, item.color.b, item.artAlpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void ViewRenderer::DrawText(cairo_t* cr, const Item& item) {
    cairo_save(cr);
    if (item.textPinned) {
        SetMatrix(cr, Identity());
        cairo_set_source_surface(cr, item.text.surface, item.textX, item.textY);
    } else {
        const double scale = item.textScale;
        SetMatrix(cr, item.content);
        // The offset is in layout units and therefore comes before the scale; after it, one unit
        // is one pixel of the text picture.
        cairo_translate(cr, item.rect.x, item.rect.y + (item.rect.height - item.text.height / scale) / 2);
        cairo_scale(cr, 1 / scale, 1 / scale);
        cairo_set_source_surface(cr, item.text.surface, item.text.x, item.text.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    }
    cairo_paint_with_alpha(cr, item.textAlpha);
    cairo_restore(cr);
}

void ViewRenderer::DrawSlider(cairo_t* cr, const Slider& slider, const cairo_matrix_t& content,
                              const ViewGeometry::Rect& rect, double alpha) {
    cairo_save(cr);
    SetMatrix(cr, content);
    const double radius = rect.height / 2;
    CairoShapes::RoundedRectangle(cr, rect, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * alpha);
    cairo_fill(cr);
    // A value outside 0 to 1 would draw a bar longer than its track.
    const double value = std::clamp(static_cast<double>(slider.NormalizedValue()), 0.0, 1.0);
    if (value > 0) {
        // The bar is at least as wide as it is high, which leaves room for both round ends: 5% of
        // a 200 x 20 slider would be 10 wide and is drawn as a circle of 20. At zero no bar is
        // drawn.
        CairoShapes::RoundedRectangle(
            cr, {rect.x, rect.y, std::max(rect.height, rect.width * value), rect.height}, radius);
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
    CairoShapes::RoundedRectangle(cr, rect, radius);
    if (toggle.IsOn()) {
        cairo_set_source_rgba(cr, 0.26, 0.72, 0.38, alpha);
    } else {
        cairo_set_source_rgba(cr, 0.45, 0.47, 0.5, alpha);
    }
    cairo_fill(cr);
    // The knob leaves a rim of a fifth of the radius: a toggle 40 high has radius 20, a knob of 16
    // and a rim of 4. Its centre is one radius in from the right end when on, from the left when
    // off.
    const double knob = radius * 0.8;
    const double cx = toggle.IsOn() ? rect.x + rect.width - radius : rect.x + radius;
    cairo_arc(cr, cx, rect.y + radius, knob, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws a full frame into a new image. Update's kept frame and damage records are not touched, but
// the call counts as a frame for the ageing of the caches.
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

// The error pointer may be null here and in WritePng; the result alone then tells of the failure.
bool ViewRenderer::RenderToPng(FrameLoop& loop, const std::filesystem::path& file, int width, int height,
                               std::string* error) {
    SurfacePtr surface = RenderSurface(loop, width, height);
    if (!surface) {
        if (error != nullptr) {
            *error = "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
        }
        return false;
    }
    return WritePng(surface.get(), file, error);
}

bool ViewRenderer::WritePng(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr) {
            *error = "cannot write " + file.string() + ": " + cairo_status_to_string(status);
        }
        return false;
    }
    return true;
}

// The output is left as it was when no surface can be made, but is overwritten when the conversion
// gives an empty picture, which also returns false.
bool ViewRenderer::RenderToPicture(FrameLoop& loop, int width, int height, Picture& out) {
    SurfacePtr surface = RenderSurface(loop, width, height);
    if (!surface) {
        return false;
    }
    out = PictureSurfaces::ToPicture(surface.get());
    return !out.Empty();
}

}  // namespace ludo
