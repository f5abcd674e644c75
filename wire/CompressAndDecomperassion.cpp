/*
 * Turns GZip bytes into repaired UTF-8 text and text into GZip bytes, with failures reported
 * through `ok` and `error`. The text and the uncapped byte overloads of Decompress both end in the
 * one that takes a cap, so inflating and repairing are done in one place.
 */
#include "wire/CompressAndDecomperassion.h"

#include "platform/codec/Gzip.h"
#include "platform/codec/Utf8.h"

CompressAndDecomperassion::Decompressed CompressAndDecomperassion::Decompress(
    std::span<const std::uint8_t> compressedData) {
    return Decompress(compressedData, ludo::Gzip::kMaxInflatedSize);
}

CompressAndDecomperassion::Decompressed CompressAndDecomperassion::Decompress(
    std::span<const std::uint8_t> compressedData, std::size_t maxSize) {
    Decompressed result;
    ludo::Gzip::Inflated inflated = ludo::Gzip::Inflate(compressedData, maxSize);
    if (!inflated.ok) {
        result.error = std::move(inflated.error);
        return result;
    }
    result.text = std::move(inflated.data);
    // The cap has been applied by now, and the repair can lengthen the text: U+FFFD takes three
    // bytes, so a single bad byte grows to three.
    ludo::Utf8::RepairInPlace(result.text);
    result.ok = true;
    return result;
}

CompressAndDecomperassion::Decompressed CompressAndDecomperassion::Decompress(
    std::string_view compressedData) {
    return Decompress(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(compressedData.data()), compressedData.size()));
}

CompressAndDecomperassion::Compressed CompressAndDecomperassion::Compress(std::string_view input) {
    Compressed result;
    // Only invalid input pays for a repaired copy.
    ludo::Gzip::Deflated deflated = ludo::Utf8::IsValid(input)
                                        ? ludo::Gzip::Deflate(input)
                                        : ludo::Gzip::Deflate(ludo::Utf8::Repair(input));
    result.ok = deflated.ok;
    result.bytes = std::move(deflated.bytes);
    result.error = std::move(deflated.error);
    return result;
}
