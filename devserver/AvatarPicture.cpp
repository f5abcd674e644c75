#include "devserver/AvatarPicture.h"

#include <libdeflate.h>

#include <array>
#include <cmath>
#include <memory>

namespace ludo::devserver {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

using Rgb = std::array<std::uint8_t, 3>;

Rgb Hue(std::uint32_t hash) {
    // A bright colour from the hash: one of 12 hues at full saturation, softened.
    static constexpr std::array<Rgb, 12> kColours = {{{229, 57, 53},
                                                      {216, 27, 96},
                                                      {142, 36, 170},
                                                      {94, 53, 177},
                                                      {57, 73, 171},
                                                      {30, 136, 229},
                                                      {0, 137, 123},
                                                      {67, 160, 71},
                                                      {124, 179, 66},
                                                      {253, 216, 53},
                                                      {251, 140, 0},
                                                      {109, 76, 65}}};
    return kColours[hash % kColours.size()];
}

}  // namespace

std::vector<std::uint8_t> AvatarPicture::Png(std::string_view playerId) {
    std::uint32_t hash = 2166136261u;
    for (char c : playerId) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    Rgb background = Hue(hash);
    Rgb figure = {245, 245, 245};
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(kSize) * (kSize * 3 + 1));
    const double centre = kSize / 2.0;
    for (int y = 0; y < kSize; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < kSize; ++x) {
            double px = x + 0.5;
            double py = y + 0.5;
            bool head = std::hypot(px - centre, py - kSize * 0.38) < kSize * 0.17;
            bool shoulders =
                py > kSize * 0.6 && std::hypot((px - centre) / 1.25, py - kSize * 0.95) < kSize * 0.36;
            const Rgb& colour = head || shoulders ? figure : background;
            raw.insert(raw.end(), colour.begin(), colour.end());
        }
    }
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(6), &libdeflate_free_compressor);
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    packed.resize(
        libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), packed.data(), packed.size()));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, kSize);
    PutBigEndian(header, kSize);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace ludo::devserver
