#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpritePrefetch.h"
#include "platform/render/TextRenderer.h"

// What the window's first frame was made of, kept in the data folder from one start to the next, so
// that a start can read and draw its art and choose its labels' fonts on a thread of its own while GTK
// starts and the window is made (SpriteLibrary::Prefetch) instead of in its first frame. One line a
// picture, "art NAME WIDTH HEIGHT" in pixels, and one a label's face, "text SIZE regular|bold". What the
// file says is only a guess at what the frame will want: a wrong or damaged file costs a wasted
// prefetch, never a wrong picture.
class FirstFrameArt {
  public:
    struct Contents {
        std::vector<ludo::SpritePrefetch::Request> art;
        std::vector<ludo::TextRenderer::Face> faces;
    };

    static constexpr const char* kFileName = "first-frame-art.txt";
    // A longer file is not ours: the splash's first frame has a handful of pictures and labels.
    static constexpr std::size_t kMostLines = 64;

    static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);

    // What the file lists; nothing when it is missing or says nothing readable.
    static Contents Read(const std::filesystem::path& file);
    static Contents Parse(std::string_view text);
    static std::string Format(const Contents& contents);
};
