/*
 * Turns a table's bets into a prize and shares it out by final place. Split gathers chairs into
 * groups by place, gives each group the percentages of the places it covers, then divides that
 * worth equally in whole paise.
 */
#include "devserver/PrizeSplit.h"

#include <cmath>

namespace ludo::devserver {

double PrizeSplit::PoolPrize(int seats, double betAmount) {
    double pool = seats * betAmount;
    return pool > 0 ? std::round(pool * 100) / 100 : 0;
}

PrizeSplit::Result PrizeSplit::Split(double pool, const std::vector<float>& percentages,
                                     const std::vector<Standing>& standings) {
    Result result;
    std::vector<std::vector<int>> groups;  // chairs sharing a place, best place first
    int lastPlace = 0;
    for (const Standing& standing : standings) {
        if (standing.knockedOut) {
            continue;
        }
        // Compares only with the previous standing, so tied chairs must be adjacent and the list
        // sorted best place first.
        if (groups.empty() || standing.place != lastPlace) {
            groups.emplace_back();
        }
        groups.back().push_back(standing.chair);
        lastPlace = standing.place;
    }
    if (groups.empty() || pool <= 0) {
        return result;
    }
    std::vector<double> worth;  // of each group, in percent
    std::size_t place = 0;      // paid places taken so far
    for (const auto& group : groups) {
        double sum = 0;
        // With shares 60 and 40, two chairs tied for first take both places: worth 100, or 50.00
        // each from a pool of 100.
        for (std::size_t i = 0; i < group.size(); ++i, ++place) {
            if (place < percentages.size()) {
                sum += percentages[place];
            }
        }
        // place is already past the group; subtracting its size gives the group's first place,
        // which must be a paid one.
        if (group.size() > 1 && place - group.size() < percentages.size()) {
            result.tie = true;
        }
        worth.push_back(sum);
    }
    for (; place < percentages.size(); ++place) {
        worth.front() += percentages[place];
    }
    // Whole paise, so that rounding can only ever pay out less than the pool.
    double poolPaise = std::round(pool * 100);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Three chairs sharing 100.00 get 3333 paise each and one paisa stays unpaid; 1e-6 keeps a
        // result just under a whole paisa from losing it.
        double each = std::floor(poolPaise * worth[g] / 100.0 / static_cast<double>(groups[g].size()) + 1e-6);
        if (each <= 0) {
            continue;
        }
        for (int chair : groups[g]) {
            result.amounts[chair] = each / 100.0;
        }
    }
    return result;
}

}  // namespace ludo::devserver
