/*
 * Encodes raw pixels as PNG or JPEG with stb_image_write, whose output goes through a callback
 * into a string, so no file is touched. Solid makes buffers in the packed layout both encoders
 * take.
 */
#include "tests/support/TestPictures.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace ludo {
namespace {

// Appends, because the encoder may deliver one picture in several calls.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

std::string TestPictures::Png(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
    std::string out;
    // The last argument is the length of a row in bytes: 4 pixels of 3 channels give 12.
    stbi_write_png_to_func(&Append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

std::string TestPictures::Jpeg(int width, int height, int channels, const std::vector<std::uint8_t>& pixels,
                               int quality) {
    std::string out;
    stbi_write_jpg_to_func(&Append, &out, width, height, channels, pixels.data(), quality);
    return out;
}

// The size of `pixel` sets the channel count: 2 x 2 with three bytes gives 12 bytes.
std::vector<std::uint8_t> TestPictures::Solid(int width, int height, std::vector<std::uint8_t> pixel) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width * height) * pixel.size());
    for (int i = 0; i < width * height; ++i) {
        out.insert(out.end(), pixel.begin(), pixel.end());
    }
    return out;
}

}  // namespace ludo
