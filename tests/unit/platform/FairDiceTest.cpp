/*
 * Checks that dice are a repeatable function of seed, table name and roll number, that the faces
 * are fair, and that seeds survive the trip through hex. Fixed seeds pin exact values, while
 * random seeds are used for the statistical and uniqueness checks.
 */
#include "platform/FairDice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace ludo {
namespace {

// Fills the seed with the bytes 0, 1, 2 and so on, so its hex form starts with 00010203.
FairDice::Seed CountingSeed() {
    FairDice::Seed seed{};
    std::iota(seed.begin(), seed.end(), 0);
    return seed;
}

// The expected values were computed apart from this code, with Python's hmac and hashlib, by the
// formulas written down in devserver/RULES.md.
TEST(FairDice, RollsFollowThePublishedFormula) {
    FairDice dice(CountingSeed(), "T1");
    const std::vector<int> expected{3, 2, 4, 6, 4, 3, 2, 3, 3, 1, 2, 5, 6, 1, 2, 6, 1, 6, 6, 4};
    std::vector<int> rolls;
    // Rolls are numbered from 1, and the number alone selects the roll within a table.
    for (std::uint64_t n = 1; n <= expected.size(); ++n) {
        rolls.push_back(dice.Roll(n));
    }
    EXPECT_EQ(rolls, expected);
    EXPECT_EQ(FairDice::Commitment(CountingSeed()),
              "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
    EXPECT_NE(FairDice(CountingSeed(), "T2").StrategyFaces(20), rolls) << "another table, other rolls";
}

TEST(FairDice, StrategyPlayersGetTheSameFacesInOrdersOfTheirOwn) {
    FairDice dice(CountingSeed(), "T1");
    const std::vector<std::vector<int>> expected{{3, 6, 2, 3, 4, 3, 2, 4},
                                                 {3, 3, 4, 2, 6, 4, 3, 2},
                                                 {6, 4, 2, 3, 2, 3, 3, 4},
                                                 {4, 3, 3, 6, 4, 2, 2, 3}};
    // Sorting removes the order, so only the multiset is compared: here 2 2 3 3 3 4 4 6 for each
    // chair, the same faces as the first eight rolls of the test above.
    std::vector<int> faces = dice.StrategyFaces(8);
    std::sort(faces.begin(), faces.end());
    for (int chair = 0; chair < 4; ++chair) {
        std::vector<int> own = dice.StrategyDice(8, chair);
        EXPECT_EQ(own, expected[chair]) << chair;
        std::sort(own.begin(), own.end());
        EXPECT_EQ(own, faces) << "the same multiset for chair " << chair;
    }
    EXPECT_TRUE(dice.StrategyDice(0, 1).empty());
    EXPECT_EQ(dice.StrategyDice(1, 1), dice.StrategyFaces(1));
}

TEST(FairDice, EveryFaceComesUpAboutEquallyOften) {
    FairDice::Seed seed{};
    ASSERT_TRUE(FairDice::RandomSeed(seed));
    FairDice dice(seed, "table");
    // Seven slots let a face index its own count; slot 0 stays empty.
    std::array<int, 7> counts{};
    constexpr int kRolls = 60000;
    for (int n = 1; n <= kRolls; ++n) {
        int face = dice.Roll(static_cast<std::uint64_t>(n));
        // Fatal assertions, because the face is used as an array index right after them.
        ASSERT_GE(face, 1);
        ASSERT_LE(face, 6);
        ++counts[face];
    }
    // Chi-square with 5 degrees of freedom; 25 is beyond the 0.999 quantile (20.5).
    double chi = 0;
    for (int face = 1; face <= 6; ++face) {
        // The expected count is 10000 per face, so a face seen 10100 times adds 100 * 100 / 10000
        // = 1 to the sum.
        double d = counts[face] - kRolls / 6.0;
        chi += d * d / (kRolls / 6.0);
    }
    // The seed differs on each run, so the limit is loose enough that fair dice very rarely exceed
    // it.
    EXPECT_LT(chi, 25.0);
    for (std::uint32_t bound : {1u, 2u, 7u, 1000u}) {
        for (std::uint64_t n = 0; n < 50; ++n) {
            EXPECT_LT(dice.Uniform("s", n, bound), bound);
        }
    }
}

TEST(FairDice, SeedsTravelAsHex) {
    std::string hex = FairDice::ToHex(CountingSeed());
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(FairDice::SeedFromHex(hex), CountingSeed());
    std::string upper = hex;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(FairDice::SeedFromHex(upper), CountingSeed());
    // Two digits short, so it is refused rather than padded.
    EXPECT_EQ(FairDice::SeedFromHex(hex.substr(2)), std::nullopt);
    // The right length again, but the last two characters are not hex digits.
    EXPECT_EQ(FairDice::SeedFromHex(hex.substr(2) + "zz"), std::nullopt);
    FairDice::Seed a{};
    FairDice::Seed b{};
    ASSERT_TRUE(FairDice::RandomSeed(a));
    ASSERT_TRUE(FairDice::RandomSeed(b));
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace ludo
