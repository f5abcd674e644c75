#include "platform/AesGcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace ludo {
namespace {

constexpr char kMagic[3] = {'L', 'D', 'E'};

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

AesGcm::Result Failure(std::string error) {
    return {false, {}, std::move(error)};
}

}  // namespace

AesGcm::Result AesGcm::Seal(std::span<const std::uint8_t> key, std::string_view plain) {
    if (key.size() != kKeySize) {
        return Failure("the key is not 32 bytes");
    }
    std::string out(kHeaderSize + kNonceSize + plain.size() + kTagSize, '\0');
    out[0] = kMagic[0];
    out[1] = kMagic[1];
    out[2] = kMagic[2];
    out[3] = static_cast<char>(kVersion);
    unsigned char* nonce = Bytes(out) + kHeaderSize;
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
        return Failure("no random nonce");
    }
    Cipher ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    unsigned char* cipherText = nonce + kNonceSize;
    const bool sealed =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &written, Bytes(out), static_cast<int>(kHeaderSize)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipherText, &written, Bytes(plain), static_cast<int>(plain.size())) ==
            1 &&
        EVP_EncryptFinal_ex(ctx.get(), cipherText + written, &finalWritten) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            cipherText + plain.size()) == 1;
    if (!sealed) {
        return Failure("encryption failed");
    }
    return {true, std::move(out), {}};
}

AesGcm::Result AesGcm::Open(std::span<const std::uint8_t> key, std::string_view sealed) {
    if (key.size() != kKeySize) {
        return Failure("the key is not 32 bytes");
    }
    if (sealed.size() < kHeaderSize + kNonceSize + kTagSize) {
        return Failure("too short for a sealed file");
    }
    if (sealed.substr(0, 3) != std::string_view(kMagic, 3)) {
        return Failure("not a sealed file");
    }
    if (static_cast<std::uint8_t>(sealed[3]) != kVersion) {
        return Failure("unknown version " + std::to_string(static_cast<std::uint8_t>(sealed[3])));
    }
    const std::string_view nonce = sealed.substr(kHeaderSize, kNonceSize);
    const std::string_view cipherText =
        sealed.substr(kHeaderSize + kNonceSize, sealed.size() - kHeaderSize - kNonceSize - kTagSize);
    // OpenSSL takes the expected tag through a non-const pointer; it only reads it.
    std::string tag(sealed.substr(sealed.size() - kTagSize));
    std::string plain(cipherText.size(), '\0');
    Cipher ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalWritten = 0;
    const bool ready =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &written, Bytes(sealed), static_cast<int>(kHeaderSize)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), Bytes(plain), &written, Bytes(cipherText),
                          static_cast<int>(cipherText.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
    if (!ready) {
        return Failure("decryption failed");
    }
    if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + written, &finalWritten) != 1) {
        return Failure("authentication failed");
    }
    return {true, std::move(plain), {}};
}

}  // namespace ludo
