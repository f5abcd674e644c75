#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "board/topology/BoardTopology.h"

namespace ludo::devserver {

// What the rules know about one chair of a table: whether somebody sits there, where the four tokens
// stand, the lives lost to timeouts and how the player left the race.
struct SeatState {
    bool occupied = false;
    std::array<int, BoardTopology::kTokensPerSeat> positions{BoardTopology::kYard, BoardTopology::kYard,
                                                             BoardTopology::kYard, BoardTopology::kYard};
    int livesLost = 0;
    bool knockedOut = false;
    // 1 for the first player knocked out at the table, 2 for the next, ...; 0 while in the game.
    int knockOutOrder = 0;
    // The place taken by bringing all four tokens home, in "NoLimit"; 0 while still racing.
    int finishOrder = 0;
    // "StrategyMode": the player's die values in the order he gets them, and how many he has had.
    std::vector<int> strategyDice;
    std::size_t strategyUsed = 0;

    bool InGame() const { return occupied && !knockedOut; }
    bool AllHome() const {
        for (int position : positions) {
            if (position != BoardTopology::kFinish) {
                return false;
            }
        }
        return true;
    }
    bool Racing() const { return InGame() && !AllHome(); }
};

using Seats = std::array<SeatState, BoardTopology::kSeats>;

}  // namespace ludo::devserver
