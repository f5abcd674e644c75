/*
 * Opens the librsvg shared library at run time and fills a table of function pointers from it. Get
 * keeps one table for the process and gives it out only when Load has succeeded.
 */
#include "platform/render/RsvgLibrary.h"

#include <memory>

#include "platform/SharedLibrary.h"

#ifndef LUDO_RSVG_LIBRARY
#define LUDO_RSVG_LIBRARY "librsvg-2.so.2"
#endif

namespace ludo {

const RsvgLibrary* RsvgLibrary::Get(std::string* error) {
    static RsvgLibrary library;
    static SharedLibrary::Once once;
    const bool loaded = once.Load(
        SharedLibrary::Once::When::AtOnce, [](std::string* why) { return library.Load(why); }, error);
    return loaded ? &library : nullptr;
}

bool RsvgLibrary::Load(std::string* error) {
    // Static, because the bound pointers lead into this library and are used long after Load
    // returns.
    static std::unique_ptr<SharedLibrary> file = SharedLibrary::Open(LUDO_RSVG_LIBRARY, error);
    if (!file) {
        return false;
    }
    const SharedLibrary& so = *file;
    // Binding stops at the first function not found, with its reason in the error.
    return so.Bind("rsvg_handle_new_from_file", handle_new_from_file, error) &&
           so.Bind("rsvg_handle_get_intrinsic_size_in_pixels", handle_get_intrinsic_size_in_pixels, error) &&
           so.Bind("rsvg_handle_get_intrinsic_dimensions", handle_get_intrinsic_dimensions, error) &&
           so.Bind("rsvg_handle_render_document", handle_render_document, error);
}

}  // namespace ludo
