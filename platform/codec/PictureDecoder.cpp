#include "platform/codec/PictureDecoder.h"

#include <climits>
#include <cstring>

// The decoder is compiled here and nowhere else. Only the two formats pictures arrive in are built in,
// which keeps the code that reads outside bytes small; stb_image's own dimension cap is a second guard
// behind the limits checked below.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace ludo {

bool PictureDecoder::Decode(std::span<const std::uint8_t> bytes, Picture& picture, std::string& error) const {
    if (bytes.empty()) {
        error = "Picture is empty";
        return false;
    }
    if (bytes.size() > limits_.maxInputBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "Picture file is too large (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        error = std::string("Picture format not recognised: ") + stbi_failure_reason();
        return false;
    }
    if (width <= 0 || height <= 0 || width > limits_.maxWidth || height > limits_.maxHeight ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > limits_.maxPixels) {
        error = "Picture is too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }

    int decodedWidth = 0;
    int decodedHeight = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), length, &decodedWidth, &decodedHeight, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("Picture cannot be decoded: ") + stbi_failure_reason();
        return false;
    }
    // The header was checked above, but the decoder reports what it actually produced; trust only that.
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(pixels);
        error = "Picture cannot be decoded: size changed while decoding";
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return true;
}

bool PictureDecoder::Decode(std::string_view bytes, Picture& picture, std::string& error) const {
    return Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        picture, error);
}

}  // namespace ludo
