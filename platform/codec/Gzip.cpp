#include "platform/codec/Gzip.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

namespace ludo {
namespace {

constexpr std::size_t kHeaderAndTrailer = 18;
constexpr std::size_t kPadding = 64;
// DEFLATE cannot expand data by more than about 1032 to 1; a trailer that claims more is not believed.
constexpr std::size_t kMaxRatio = 1032;
constexpr std::size_t kFirstGrowth = 4096;

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

libdeflate_decompressor* ThreadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

libdeflate_compressor* ThreadCompressor(int level) {
    thread_local int currentLevel = -1;
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    if (!compressor || currentLevel != level) {
        compressor.reset(libdeflate_alloc_compressor(level));
        currentLevel = level;
    }
    return compressor.get();
}

bool LooksLikeGzip(std::span<const std::uint8_t> body) {
    return body.size() >= kHeaderAndTrailer && body[0] == 0x1f && body[1] == 0x8b && body[2] == 8;
}

std::size_t TrailerSize(std::span<const std::uint8_t> body) {
    const std::uint8_t* t = body.data() + body.size() - 4;
    return static_cast<std::size_t>(t[0]) | static_cast<std::size_t>(t[1]) << 8 |
           static_cast<std::size_t>(t[2]) << 16 | static_cast<std::size_t>(t[3]) << 24;
}

}  // namespace

Gzip::Inflated Gzip::Inflate(std::span<const std::uint8_t> body, std::size_t maxSize) {
    Inflated result;
    if (!LooksLikeGzip(body)) {
        result.error = "not a gzip stream";
        return result;
    }
    // The trailer holds the last member's size modulo 2^32: the content is at least that large, or the
    // body is corrupt. Either way a claim above the cap is refused before any work is spent on it.
    if (TrailerSize(body) > maxSize) {
        result.error = "invalid gzip stream: content is larger than " + std::to_string(maxSize) + " bytes";
        return result;
    }
    libdeflate_decompressor* decompressor = ThreadDecompressor();
    if (decompressor == nullptr) {
        result.error = "out of memory for the gzip decompressor";
        return result;
    }
    auto fail = [&result](std::string error) {
        result.data.clear();
        result.data.shrink_to_fit();
        result.error = std::move(error);
        return result;
    };
    // One buffer for all members. Only the part behind `written` is free; it is grown geometrically
    // and never zero-filled twice, so that the cost follows the bytes in and out, not the number of
    // members. The trailer gives the size of the last member's content (modulo 2^32): exact for the
    // usual body of one member, only a hint otherwise, and it may lie, so the first size is bounded by
    // what the body can hold and by the cap.
    std::string& out = result.data;
    std::size_t written = 0;
    const std::size_t first = std::min({TrailerSize(body), maxSize, body.size() * kMaxRatio});
    out.reserve(first + kPadding);
    out.resize(first);
    std::size_t position = 0;
    std::size_t members = 0;
    while (position < body.size()) {
        std::span<const std::uint8_t> rest = body.subspan(position);
        if (!LooksLikeGzip(rest)) {
            return fail("invalid gzip stream: data after the last member");
        }
        if (++members > kMaxMembers) {
            return fail("invalid gzip stream: more than " + std::to_string(kMaxMembers) + " members");
        }
        for (;;) {
            std::size_t used = 0;
            std::size_t produced = 0;
            libdeflate_result status =
                libdeflate_gzip_decompress_ex(decompressor, rest.data(), rest.size(), out.data() + written,
                                              out.size() - written, &used, &produced);
            if (status == LIBDEFLATE_SUCCESS) {
                written += produced;
                position += used;
                break;
            }
            if (status == LIBDEFLATE_INSUFFICIENT_SPACE && out.size() < maxSize) {
                const std::size_t grown = std::min(maxSize, std::max(out.size() * 2, written + kFirstGrowth));
                out.reserve(grown + kPadding);
                out.resize(grown);
                continue;
            }
            return fail(status == LIBDEFLATE_INSUFFICIENT_SPACE
                            ? "invalid gzip stream: content is larger than " + std::to_string(maxSize) +
                                  " bytes"
                            : "invalid gzip stream: corrupt or truncated data");
        }
    }
    out.resize(written);
    if (out.capacity() < out.size() + kPadding) {
        out.reserve(out.size() + kPadding);
    }
    result.ok = true;
    return result;
}

Gzip::Deflated Gzip::Deflate(std::span<const std::uint8_t> data, int level) {
    Deflated result;
    libdeflate_compressor* compressor = ThreadCompressor(level);
    if (compressor == nullptr) {
        result.error = "cannot create a gzip compressor for level " + std::to_string(level);
        return result;
    }
    result.bytes.resize(libdeflate_gzip_compress_bound(compressor, data.size()));
    std::size_t written = libdeflate_gzip_compress(compressor, data.data(), data.size(), result.bytes.data(),
                                                   result.bytes.size());
    if (written == 0) {
        result.bytes.clear();
        result.error = "gzip compression failed";
        return result;
    }
    result.bytes.resize(written);
    result.ok = true;
    return result;
}

Gzip::Deflated Gzip::Deflate(std::string_view data, int level) {
    return Deflate(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
        level);
}

}  // namespace ludo
