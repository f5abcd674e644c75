#pragma once

#include <librsvg/rsvg.h>

#include <string>

namespace ludo {

// The functions of librsvg that the art's documents call, looked up in the library when art is first
// read instead of when the program starts. A start that draws its first frame's art ahead
// (SpritePrefetch) loads librsvg, and the XML and Unicode libraries it brings, on that thread while
// the window is being made; any other first caller loads it where it stands, as the start would have.
class RsvgLibrary {
  public:
    // The library, loaded once for the process; null when it cannot be loaded, with the reason in `error`.
    static const RsvgLibrary* Get(std::string* error = nullptr);

    decltype(&::rsvg_handle_new_from_file) handle_new_from_file = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels = nullptr;
    decltype(&::rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions = nullptr;
    decltype(&::rsvg_handle_render_document) handle_render_document = nullptr;

  private:
    bool Load(std::string* error);
};

}  // namespace ludo
