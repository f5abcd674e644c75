#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdio>
#include <memory>

namespace ludo {
namespace {

struct DigestContext {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~DigestContext() { EVP_MD_CTX_free(context); }
    bool Begin() { return context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1; }
    bool Add(const void* data, std::size_t size) { return EVP_DigestUpdate(context, data, size) == 1; }
    std::optional<std::string> End() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context, digest, &length) != 1) {
            return std::nullopt;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        std::string text;
        text.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            text += kHex[digest[i] >> 4];
            text += kHex[digest[i] & 0x0f];
        }
        return text;
    }
};

}  // namespace

std::string Sha256::OfText(std::string_view bytes) {
    DigestContext digest;
    if (!digest.Begin() || !digest.Add(bytes.data(), bytes.size())) {
        return {};
    }
    return digest.End().value_or(std::string());
}

std::optional<std::string> Sha256::OfFile(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    DigestContext digest;
    if (!file || !digest.Begin()) {
        return std::nullopt;
    }
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof(buffer), file.get());
        if (got > 0 && !digest.Add(buffer, got)) {
            return std::nullopt;
        }
        if (got < sizeof(buffer)) {
            break;
        }
    }
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return digest.End();
}

bool Sha256::SameDigest(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace ludo
