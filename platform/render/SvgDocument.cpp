#include "platform/render/SvgDocument.h"

#include "platform/render/RsvgLibrary.h"

namespace ludo {

namespace {

// What in an SVG file reaches beyond the document itself when it is drawn: fonts for its text, image
// loaders for its pictures.
struct Reach {
    bool text = true;
    bool pictures = true;
};

Reach ReachOf(const std::filesystem::path& path) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
        return {};
    }
    const gssize size = static_cast<gssize>(length);
    const Reach reach{g_strstr_len(contents, size, "<text") != nullptr,
                      g_strstr_len(contents, size, "<image") != nullptr};
    g_free(contents);
    return reach;
}

}  // namespace

SvgDocument::SvgDocument(RsvgHandle* handle, double width, double height, bool text, bool pictures)
    : handle_(handle), width_(width), height_(height), text_(text), pictures_(pictures) {}

SvgDocument::~SvgDocument() {
    g_object_unref(handle_);
}

std::unique_ptr<SvgDocument> SvgDocument::Open(const std::filesystem::path& path, std::string* error) {
    const RsvgLibrary* rsvg = RsvgLibrary::Get(error);
    if (rsvg == nullptr) {
        return nullptr;
    }
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg->handle_new_from_file(path.c_str(), &failure);
    if (handle == nullptr) {
        *error = failure != nullptr ? failure->message : "unknown error";
        g_clear_error(&failure);
        return nullptr;
    }
    gdouble width = 0;
    gdouble height = 0;
    if (!rsvg->handle_get_intrinsic_size_in_pixels(handle, &width, &height) || width <= 0 || height <= 0) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength w;
        RsvgLength h;
        RsvgRectangle viewBox;
        rsvg->handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        width = hasViewBox ? viewBox.width : 100;
        height = hasViewBox ? viewBox.height : 100;
    }
    const Reach reach = ReachOf(path);
    return std::unique_ptr<SvgDocument>(new SvgDocument(handle, width, height, reach.text, reach.pictures));
}

SurfacePtr SvgDocument::Draw(int width, int height, std::string* error) const {
    SurfacePtr surface = MakeImageSurface(width, height);
    if (!surface) {
        return nullptr;
    }
    ContextPtr cr(cairo_create(surface.get()));
    // Stretch the art over the whole raster, as an image view stretches its sprite; views that keep the
    // aspect ask for a raster of the right shape.
    cairo_scale(cr.get(), width / width_, height / height_);
    const RsvgRectangle viewport{0, 0, width_, height_};
    GError* failure = nullptr;
    // A document exists only once the library has been loaded.
    if (!RsvgLibrary::Get()->handle_render_document(handle_, cr.get(), &viewport, &failure)) {
        *error = failure != nullptr ? failure->message : "unknown error";
        g_clear_error(&failure);
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

}  // namespace ludo
