#include "platform/codec/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>

namespace ludo {
namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // EVP_EncodeBlock takes an int length; encode in chunks that are whole groups of three bytes.
    constexpr std::size_t kChunk = 3u * (1u << 20);
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kChunk) {
        std::size_t length = std::min(kChunk, bytes.size() - offset);
        std::string part((length + 2) / 3 * 4 + 1, '\0');
        int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), bytes.data() + offset,
                                      static_cast<int>(length));
        text.append(part.data(), static_cast<std::size_t>(written));
    }
    return text;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Base64::Decoded Base64::Decode(std::string_view text) {
    Decoded result;
    if (text.size() % 4 != 0) {
        result.error = "base64 text length is not a multiple of four";
        return result;
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        result.error = "base64 text is too long";
        return result;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    }
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!InAlphabet(text[i])) {
            result.error = "invalid base64 character at offset " + std::to_string(i);
            return result;
        }
    }
    result.bytes.resize(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(result.bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0) {
        result.bytes.clear();
        result.error = "invalid base64 text";
        return result;
    }
    // The block decoder counts the padding as zero bytes.
    result.bytes.resize(static_cast<std::size_t>(written) - padding);
    result.ok = true;
    return result;
}

}  // namespace ludo
