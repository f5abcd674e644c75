#pragma once

#include <map>
#include <vector>

#include "devserver/Standing.h"

namespace ludo::devserver {

// Shares the pool prize among the paid places of a final standing: ties share the worth of the places
// they cover, knocked-out players win nothing, and places nobody takes go to the first place.
class PrizeSplit {
  public:
    struct Result {
        // Amount won by chair, in rupees, rounded down to the paisa; chairs that win nothing are absent.
        std::map<int, double> amounts;
        // Players share a paid place.
        bool tie = false;
    };

    // The pool prize of a table: the bets of every seat. Each player pays his bet plus the fee; the fees
    // are the house's, so the pool is what the players see: their bets, nothing taken from it twice.
    static double PoolPrize(int seats, double betAmount);

    // `percentages` are the paid places' shares of `pool`, first place first.
    static Result Split(double pool, const std::vector<float>& percentages,
                        const std::vector<Standing>& standings);
};

}  // namespace ludo::devserver
