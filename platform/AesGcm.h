#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ludo {

// Authenticated encryption of small stored files with AES-256-GCM (OpenSSL EVP). The sealed form is
//   "LDE" version(1) | nonce(12) | ciphertext | tag(16)
// with a fresh random nonce per seal and the four header bytes bound in as associated data, so a
// changed header, nonce, text or tag is refused when opened. Error texts never carry the content.
class AesGcm {
  public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;
    static constexpr std::size_t kHeaderSize = 4;
    static constexpr std::uint8_t kVersion = 1;

    struct Result {
        bool ok = false;
        std::string bytes;
        std::string error;
    };

    static Result Seal(std::span<const std::uint8_t> key, std::string_view plain);
    static Result Open(std::span<const std::uint8_t> key, std::string_view sealed);
};

}  // namespace ludo
