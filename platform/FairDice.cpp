/*
 * Derives dice rolls and shuffles from a seed and a table id, with no state that changes between
 * calls, so the same inputs give the same values in any order of calls. Roll and Uniform build a
 * text message, run it through Hmac and take the first part of the result that falls below a
 * limit; if none does, they hash again with a counter added to the message. The strategy methods
 * build on these two.
 */
#include "platform/FairDice.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <utility>

namespace ludo {
namespace {

// 252 is 42 times 6. Taking 252 to 255 as well would give faces 1 to 4 one more byte value each
// than 5 and 6.
constexpr int kUnbiasedByteLimit = 252;

}  // namespace

FairDice::FairDice(const Seed& seed, std::string tableId) : seed_(seed), tableId_(std::move(tableId)) {}

bool FairDice::RandomSeed(Seed& seed) {
    return RAND_bytes(seed.data(), static_cast<int>(seed.size())) == 1;
}

std::string FairDice::Commitment(const Seed& seed) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // A failed digest gives an empty string instead of a commitment.
    if (EVP_Digest(seed.data(), seed.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return ToHex(std::span<const std::uint8_t>(digest.data(), size));
}

std::string FairDice::ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

std::optional<FairDice::Seed> FairDice::SeedFromHex(std::string_view hex) {
    // The exact length keeps both indexes in the loop below within the text.
    if (hex.size() != kSeedSize * 2) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    Seed seed{};
    for (std::size_t i = 0; i < kSeedSize; ++i) {
        int high = digit(hex[2 * i]);
        int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        seed[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return seed;
}

std::array<std::uint8_t, 32> FairDice::Hmac(std::span<const std::uint8_t> key, std::string_view data) {
    std::array<std::uint8_t, 32> mac{};
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(), &size);
    return mac;
}

int FairDice::Roll(std::uint64_t number) const {
    std::string message = tableId_ + ":" + std::to_string(number);
    for (std::uint64_t more = 0;; ++more) {
        // The first hash uses the plain message and later ones append ":1", ":2" and so on; anyone
        // recomputing a roll must follow the same order.
        auto mac = Hmac(seed_, more == 0 ? message : message + ":" + std::to_string(more));
        for (std::uint8_t byte : mac) {
            if (byte < kUnbiasedByteLimit) {
                // A byte of 200 leaves 2, so the face is 3.
                return 1 + byte % 6;
            }
        }
    }
}

std::uint32_t FairDice::Uniform(std::string_view series, std::uint64_t number, std::uint32_t bound) const {
    if (bound <= 1) {
        return 0;
    }
    // The largest multiple of `bound` that fits in 32 bits; words at or above it are skipped.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % bound;
    std::string message = tableId_ + ":" + std::string(series) + ":" + std::to_string(number);
    for (std::uint64_t more = 0;; ++more) {
        auto mac = Hmac(seed_, more == 0 ? message : message + ":" + std::to_string(more));
        for (std::size_t i = 0; i + 4 <= mac.size(); i += 4) {
            // Big-endian on every machine, so that the draw can be recomputed anywhere.
            std::uint32_t word = std::uint32_t{mac[i]} << 24 | std::uint32_t{mac[i + 1]} << 16 |
                                 std::uint32_t{mac[i + 2]} << 8 | std::uint32_t{mac[i + 3]};
            if (word < limit) {
                return word % bound;
            }
        }
    }
}

std::vector<int> FairDice::StrategyFaces(int count) const {
    std::vector<int> faces;
    for (int n = 1; n <= count; ++n) {
        faces.push_back(Roll(static_cast<std::uint64_t>(n)));
    }
    return faces;
}

std::vector<int> FairDice::StrategyDice(int count, int chair) const {
    std::vector<int> dice = StrategyFaces(count);
    std::string series = "shuffle:" + std::to_string(chair);
    // Position i serves as the draw number, so each swap has its own message. For a count of 4 the
    // draws are 3, 2 and 1 with bounds 4, 3 and 2; j may equal i, which leaves that die in place.
    for (int i = count - 1; i >= 1; --i) {
        auto j = Uniform(series, static_cast<std::uint64_t>(i), static_cast<std::uint32_t>(i + 1));
        std::swap(dice[static_cast<std::size_t>(i)], dice[j]);
    }
    return dice;
}

}  // namespace ludo
