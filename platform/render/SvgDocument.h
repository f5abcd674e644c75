#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/CairoHandles.h"

typedef struct _RsvgHandle RsvgHandle;

namespace ludo {

// One SVG file of the game's art, read once and drawn at any size. A document is used by one thread at
// a time; different documents may be drawn on different threads at once when both may draw off the
// loop's thread (MayDrawOffThread).
class SvgDocument {
  public:
    // The document of `path`; null, with the reason in `error`, when it cannot be read.
    static std::unique_ptr<SvgDocument> Open(const std::filesystem::path& path, std::string* error);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The size the art was drawn at.
    double Width() const { return width_; }
    double Height() const { return height_; }
    // Whether drawing the document stays within the document and the picture drawn: text goes through
    // the process's font caches and an embedded picture through the image loaders, which are not safe
    // to use from two threads at once, so such documents are drawn on the loop's thread only.
    bool MayDrawOffThread() const { return !text_ && !pictures_; }
    // Whether the document embeds pictures, which only the loop's thread may draw at all: the image
    // loaders are the window's too. A document with text alone may be drawn on another thread while
    // no other draws text (the start's SpritePrefetch, before the loop's first frame).
    bool HasPictures() const { return pictures_; }

    // The art stretched over width x height pixels; null when no picture of that size can be made. A
    // drawing that fails part way leaves what was drawn and says why in `error`.
    SurfacePtr Draw(int width, int height, std::string* error) const;

  private:
    SvgDocument(RsvgHandle* handle, double width, double height, bool text, bool pictures);

    RsvgHandle* handle_;
    double width_;
    double height_;
    bool text_;
    bool pictures_;
};

}  // namespace ludo
