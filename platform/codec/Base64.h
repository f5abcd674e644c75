#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Standard base64 (RFC 4648 alphabet with '=' padding) on OpenSSL's EVP block coder.
class Base64 {
  public:
    struct Decoded {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };

    static std::string Encode(std::span<const std::uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    // Strict: only the alphabet, length a multiple of four, padding only at the end. No whitespace.
    static Decoded Decode(std::string_view text);
};

}  // namespace ludo
