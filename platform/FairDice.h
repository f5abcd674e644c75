#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ludo {

// Dice that anyone can check afterwards. Every value comes from HMAC-SHA256 keyed with a secret seed
// over the table id and the roll's number; the server announces the seed's SHA-256 before play and
// reveals the seed at the end, so that each roll can be recomputed. Bytes are taken only below 252, the
// largest multiple of 6 a byte holds, so that no face is favoured. devserver/RULES.md gives the exact
// formulas; the reference server rolls with this class and ludo-wire checks recorded games with it.
class FairDice {
  public:
    static constexpr std::size_t kSeedSize = 32;
    using Seed = std::array<std::uint8_t, kSeedSize>;

    FairDice(const Seed& seed, std::string tableId);

    // A seed from the system's cryptographic generator; false when it has none to give.
    static bool RandomSeed(Seed& seed);
    // The commitment to a seed: its SHA-256, in lower-case hex.
    static std::string Commitment(const Seed& seed);
    static std::string ToHex(std::span<const std::uint8_t> bytes);
    // The seed written as 64 hex digits, or nothing.
    static std::optional<Seed> SeedFromHex(std::string_view hex);
    // HMAC-SHA256 of `data` keyed with `key`.
    static std::array<std::uint8_t, 32> Hmac(std::span<const std::uint8_t> key, std::string_view data);

    // Roll number `number` (the first roll of a table is 1): 1 to 6.
    int Roll(std::uint64_t number) const;
    // A value in 0 .. bound - 1 for draw `number` of the named series, without bias.
    std::uint32_t Uniform(std::string_view series, std::uint64_t number, std::uint32_t bound) const;

    // "StrategyMode": the multiset every player gets, rolls 1 to `count`.
    std::vector<int> StrategyFaces(int count) const;
    // The order in which `chair` gets those faces: a Fisher-Yates shuffle of them.
    std::vector<int> StrategyDice(int count, int chair) const;

    const Seed& SeedBytes() const { return seed_; }
    const std::string& TableId() const { return tableId_; }

  private:
    Seed seed_;
    std::string tableId_;
};

}  // namespace ludo
