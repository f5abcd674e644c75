#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludo {

// SHA-256 digests (OpenSSL EVP) as lower-case hexadecimal text, the form servers publish beside a file.
class Sha256 {
  public:
    static std::string OfText(std::string_view bytes);
    // Nothing when the file cannot be read.
    static std::optional<std::string> OfFile(const std::filesystem::path& path);
    // Whether two hexadecimal digests are the same, whatever the case of their letters.
    static bool SameDigest(std::string_view a, std::string_view b);
};

}  // namespace ludo
