#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The codec of every broker body: one GZip stream of UTF-8 JSON text.
class CompressAndDecomperassion {
  public:
    struct Decompressed {
        bool ok = false;
        // UTF-8; invalid sequences of the inflated bytes are replaced by U+FFFD.
        std::string text;
        std::string error;
    };
    struct Compressed {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };

    // Inflates the whole stream, in time that grows with its bytes in and out. A body that is not valid
    // GZip, whose content would be larger than 16 MiB or that holds more than 64 members, is an error.
    static Decompressed Decompress(std::span<const std::uint8_t> compressedData);
    // The same with a cap of its own on the content's size.
    static Decompressed Decompress(std::span<const std::uint8_t> compressedData, std::size_t maxSize);
    static Decompressed Decompress(std::string_view compressedData);
    // One GZip stream of the whole text at the default level. Invalid UTF-8 in `input` is replaced by
    // U+FFFD first, so the body is always valid UTF-8.
    static Compressed Compress(std::string_view input);
};
