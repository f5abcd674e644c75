#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wire/DiceMessage.h"

// Checks the fair dice of one table's game from the messages the server sent: the commitment of
// "GameStart", every numbered "DiceRolled" and the seed revealed in "Result". The seed must hash to the
// commitment and every roll must be the one the seed gives for its number (in "StrategyMode", the next
// die of the chair's shuffled list), so a server that changed a roll after committing is caught. The
// client checks its own games with it and ludo-wire checks recorded ones; docs/fair-dice.md gives the
// scheme.
class DiceCheck {
  public:
    enum class Outcome {
        // The server offered no check: no commitment, no seed, no numbered roll.
        NotOffered,
        // The seed matches its commitment and every roll received is the seed's.
        Verified,
        // A roll, the strategy dice or the seed is not what the commitment promised.
        Mismatch,
        // The check could not be made: the commitment, the seed or a roll's number never came.
        Incomplete,
    };

    struct Verdict {
        Outcome outcome = Outcome::NotOffered;
        std::string tableId;
        std::string commitment;
        std::string seed;
        int rollsChecked = 0;
        // Numbers below the last roll received that never came (a dropped connection, a cut trace).
        int rollsMissing = 0;
        // What did not hold, for a mismatch or an incomplete check: "roll 12 was 5, the seed gives 3".
        std::string reason;

        // One line for people: "7 rolls checked, the seed matches its commitment: fair", or what failed.
        std::string Describe() const;
    };

    // Takes one message; messages of another table are passed over. A "GameStart" with a new commitment
    // begins a new game. Of other actions only the table's mode is kept, for a start that names none.
    void Take(const DiceMessage& message);
    // Whether any message of the check has come.
    bool Seen() const { return !tableId_.empty(); }
    const std::string& TableId() const { return tableId_; }
    Verdict Check() const;

  private:
    struct Roll {
        int chair = -1;
        int value = 0;
    };

    void Begin(const DiceMessage& start);
    void LearnMode(const RequestResponseModel::TableModel& model);
    // The rolls against the seed; false with the verdict filled in at the first that fails.
    bool CheckRolls(Verdict& verdict) const;

    std::string tableId_;
    std::string commitment_;
    std::string seed_;
    std::string mode_;
    int limitValue_ = 0;
    std::map<int, std::vector<int>> announcedStrategy_;
    std::map<std::int64_t, Roll> rolls_;
    int unnumbered_ = 0;
    // A roll number that came twice with different dice.
    std::string conflict_;
};
