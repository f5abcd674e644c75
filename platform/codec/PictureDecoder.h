#pragma once

#include "platform/engine/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludo {

// Turns the bytes of a PNG or JPEG file into an RGBA picture. The size of the picture is read from its
// header and checked against the limits before any pixel is decoded, so a small file that claims a huge
// picture cannot make the decoder allocate gigabytes.
class PictureDecoder {
  public:
    struct Limits {
        std::size_t maxInputBytes = 16u * 1024u * 1024u;
        int maxWidth = 4096;
        int maxHeight = 4096;
        std::size_t maxPixels = 4096u * 4096u;
    };

    PictureDecoder() = default;
    explicit PictureDecoder(Limits limits) : limits_(limits) {}

    // On success fills `picture` and returns true; on failure leaves `picture` untouched, sets `error`
    // and returns false. Safe to call from several threads at once.
    bool Decode(std::span<const std::uint8_t> bytes, Picture& picture, std::string& error) const;
    bool Decode(std::string_view bytes, Picture& picture, std::string& error) const;

    const Limits& GetLimits() const { return limits_; }

  private:
    Limits limits_;
};

}  // namespace ludo
