#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FairDice.h"

namespace ludo::testing {

// A recorded pool game (tests/unit/scenes/data/pool_game.jsonl) as a server that offers the dice check sends
// it: a commitment in its start, numbered rolls from a fixed seed and the seed in its result. Its table
// detail names the classic mode, so that each roll is the seed's roll of its number.
class FairDiceGame {
  public:
    explicit FairDiceGame(const std::filesystem::path& recordedGame);

    // The game's message texts; roll `alteredRoll` (from 1) shows another value than the seed's.
    std::vector<std::string> Messages(int alteredRoll = 0) const;
    // The recorded game as its server sent it, without the dice check.
    const std::vector<std::string>& Plain() const { return plain_; }
    // The messages as a client trace: "message" lines `spacing` seconds apart.
    static std::string Trace(const std::vector<std::string>& messages, double spacing);

    const FairDice::Seed& Seed() const { return seed_; }
    std::string SeedHex() const { return FairDice::ToHex(seed_); }
    std::string Commitment() const { return FairDice::Commitment(seed_); }

  private:
    FairDice::Seed seed_{};
    std::vector<std::string> plain_;
};

}  // namespace ludo::testing
