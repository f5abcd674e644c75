#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpritePrefetch.h"

// The art the window's first frame was made of, kept in the data folder from one start to the next, so
// that a start can read and draw it on a thread of its own while GTK starts and the window is made
// (SpriteLibrary::Prefetch) instead of in its first frame. One line a picture: the sprite's name, its
// width and its height in pixels. What the file says is only a guess at what the frame will want: a
// wrong or damaged file costs a wasted prefetch, never a wrong picture.
class FirstFrameArt {
  public:
    static constexpr const char* kFileName = "first-frame-art.txt";
    // A longer file is not ours: the splash's first frame has a handful of pictures.
    static constexpr std::size_t kMostPictures = 64;

    static std::filesystem::path PathIn(const std::filesystem::path& dataFolder);

    // The pictures the file lists; none when it is missing or says nothing readable.
    static std::vector<ludo::SpritePrefetch::Request> Read(const std::filesystem::path& file);
    static std::vector<ludo::SpritePrefetch::Request> Parse(std::string_view text);
    static std::string Format(const std::vector<ludo::SpritePrefetch::Request>& art);
};
