/*
 * Checks how the stakes become a pool and how the pool is paid out by final place. Split takes the
 * pool, a percentage for each paid place and the standings, and returns the amount per winning
 * chair and whether a tie touched the prize. The table runs through ties, knock-outs, unclaimed
 * places and rounding.
 */
#include "devserver/PrizeSplit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace ludo::devserver {
namespace {

// Each player pays his bet plus the fee: the bets make the pool, the fees are the house's alone.
TEST(PrizeSplit, ThePoolIsTheBetsOfEverySeat) {
    EXPECT_DOUBLE_EQ(PrizeSplit::PoolPrize(4, 10), 40);
    EXPECT_DOUBLE_EQ(PrizeSplit::PoolPrize(2, 12.5), 25);
    EXPECT_DOUBLE_EQ(PrizeSplit::PoolPrize(3, 0.1), 0.3) << "to the paisa";
    EXPECT_DOUBLE_EQ(PrizeSplit::PoolPrize(3, 0), 0);
}

TEST(PrizeSplit, PaidPlacesTiesAndKnockOuts) {
    struct Case {
        const char* what;
        double pool;
        std::vector<float> percentages;
        std::vector<Standing> standings;  // chair, place, score, knocked out
        std::map<int, double> amounts;
        bool tie;
    };
    // Tied players pool the places they cover: two on first share 60 + 40 percent, 500 each, while
    // three on second cover places 2 to 4, of which only the 30 percent is paid, so 300 / 3 = 100
    // each. Percentages nobody can claim go to first: with two players left, 50 + 20 percent makes
    // 700.
    const Case cases[] = {
        {"three paid places",
         1000,
         {50, 30, 20},
         {{0, 1, 90, false}, {1, 2, 80, false}, {2, 3, 70, false}, {3, 4, 60, false}},
         {{0, 500}, {1, 300}, {2, 200}},
         false},
        {"winner takes all", 90, {100}, {{2, 1, 10, false}, {0, 2, 5, false}}, {{2, 90}}, false},
        {"two share first: both places' worth, halved",
         1000,
         {60, 40},
         {{0, 1, 50, false}, {1, 1, 50, false}, {2, 3, 10, false}},
         {{0, 500}, {1, 500}},
         true},
        {"three share second of two paid places",
         1000,
         {70, 30},
         {{3, 1, 90, false}, {0, 2, 40, false}, {1, 2, 40, false}, {2, 2, 40, false}},
         {{3, 700}, {0, 100}, {1, 100}, {2, 100}},
         true},
        {"a tie below the paid places is no tie for the prize",
         1000,
         {60, 40},
         {{0, 1, 90, false}, {1, 2, 80, false}, {2, 3, 10, false}, {3, 3, 10, false}},
         {{0, 600}, {1, 400}},
         false},
        {"knocked-out players win nothing; the places nobody takes go to first",
         1000,
         {50, 30, 20},
         {{1, 1, 30, false}, {0, 2, 0, true}, {2, 3, 0, true}, {3, 4, 0, true}},
         {{1, 1000}},
         false},
        {"two players left for three paid places",
         1000,
         {50, 30, 20},
         {{1, 1, 30, false}, {0, 2, 20, false}, {2, 3, 0, true}},
         {{1, 700}, {0, 300}},
         false},
        {"amounts are rounded down to the paisa",
         100,
         {100},
         {{0, 1, 5, false}, {1, 1, 5, false}, {2, 1, 5, false}},
         {{0, 33.33}, {1, 33.33}, {2, 33.33}},
         true},
        {"an empty pool pays nobody", 0, {100}, {{0, 1, 5, false}, {1, 2, 4, false}}, {}, false},
    };
    for (const Case& c : cases) {
        PrizeSplit::Result result = PrizeSplit::Split(c.pool, c.percentages, c.standings);
        EXPECT_EQ(result.tie, c.tie) << c.what;
        // Chairs that win nothing must be absent, not listed with zero. Equal sizes plus a match
        // for each expected chair rule out an extra payment.
        ASSERT_EQ(result.amounts.size(), c.amounts.size()) << c.what;
        for (const auto& [chair, amount] : c.amounts) {
            EXPECT_DOUBLE_EQ(result.amounts[chair], amount) << c.what << " chair " << chair;
        }
        double total = 0;
        for (const auto& [chair, amount] : result.amounts) {
            total += amount;
        }
        // Rounding may leave a rest, as 3 x 33.33 = 99.99 of 100, but must not pay out more than
        // the pool; the margin only absorbs floating-point error in the sum.
        EXPECT_LE(total, c.pool + 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace ludo::devserver
