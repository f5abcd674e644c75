/*
 * Supplies dice seeds, identifiers, random numbers and secrets. One engine_ feeds Id and Uniform,
 * so with a fixed seed their results depend on the order of calls. GameSeed and Secret work apart
 * from it, except when an unseeded GameSeed has to fall back on it.
 */
#include "devserver/RandomSource.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>

namespace ludo::devserver {
namespace {

std::uint64_t SystemSeed() {
    std::uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
        value = std::random_device{}();
    }
    return value;
}

}  // namespace

RandomSource::RandomSource(std::optional<std::uint64_t> seed)
    : seed_(seed), engine_(seed ? *seed : SystemSeed()) {}

FairDice::Seed RandomSource::GameSeed(std::string_view tableId) {
    FairDice::Seed seed{};
    // Derived from the seed and the table id alone, without a draw from engine_, so the order in
    // which tables start does not change their seeds.
    if (seed_) {
        std::string key = "ludo-devserver seed " + std::to_string(*seed_);
        auto mac = FairDice::Hmac(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()),
            tableId);
        std::copy(mac.begin(), mac.end(), seed.begin());
        return seed;
    }
    if (!FairDice::RandomSeed(seed)) {
        // Without the system's generator the dice are still fair to check, only less secret.
        for (auto& byte : seed) {
            byte = static_cast<std::uint8_t>(engine_());
        }
    }
    return seed;
}

std::string RandomSource::Id(std::string_view prefix) {
    // Twelve digits and the terminating zero; the mask keeps 48 bits, which is twelve hex digits
    // at most.
    char digits[13];
    std::snprintf(digits, sizeof digits, "%012llx",
                  static_cast<unsigned long long>(engine_() & 0xffffffffffffULL));
    return std::string(prefix) + digits;
}

double RandomSource::Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine_);
}

std::string RandomSource::Secret() {
    std::array<std::uint8_t, 16> bytes{};
    // If RAND_bytes fails, std::random_device fills the bytes; engine_ is left out, so drawing a
    // secret does not shift the seeded ids.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(device());
        }
    }
    return FairDice::ToHex(bytes);
}

}  // namespace ludo::devserver
