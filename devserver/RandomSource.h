#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/FairDice.h"

namespace ludo::devserver {

// Where the server's chance comes from. With a seed (--seed N) table ids, game seeds and bot pauses are
// the same on every run, so that a game can be replayed; without one they are random. Credentials never
// come from here: they are always drawn from the system's cryptographic generator (Secret()), so that a
// known seed cannot be used to guess anybody's access token or routing key.
class RandomSource {
  public:
    explicit RandomSource(std::optional<std::uint64_t> seed);

    bool Seeded() const { return seed_.has_value(); }
    // The secret dice seed of a table's game.
    FairDice::Seed GameSeed(std::string_view tableId);
    // An identifier: `prefix` followed by twelve hex digits.
    std::string Id(std::string_view prefix);
    // A number in [low, high).
    double Uniform(double low, double high);

    // 32 hex digits from the system's cryptographic generator.
    static std::string Secret();

  private:
    std::optional<std::uint64_t> seed_;
    std::mt19937_64 engine_;
};

}  // namespace ludo::devserver
