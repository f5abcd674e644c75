#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ludo {

// Encodes small pictures in memory for tests of picture decoding and download.
class TestPictures {
  public:
    // `pixels` holds width * height * channels bytes, top row first.
    static std::string Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);
    static std::string Jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                            int quality = 95);
    // A picture of one colour.
    static std::vector<std::uint8_t> Solid(int width, int height, std::vector<std::uint8_t> pixel);
};

}  // namespace ludo
