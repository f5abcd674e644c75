#include "devserver/GameRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devserver/BotStrategy.h"

namespace ludo::devserver {
namespace {

constexpr int Y = BoardTopology::kYard;

Seats FourPlayers() {
    Seats seats{};
    for (SeatState& seat : seats) {
        seat.occupied = true;
    }
    return seats;
}

TEST(GameRules, WhereATokenMayGoWithADie) {
    struct Case {
        const char* what;
        int position;
        int die;
        std::optional<int> to;
    };
    const Case cases[] = {
        {"a six takes a token out of the yard", Y, 6, 0},
        {"anything else leaves it there", Y, 5, std::nullopt},
        {"one is no way out either", Y, 1, std::nullopt},
        {"a token on its start square moves on", 0, 5, 5},
        {"from the last ring square into the home column", 50, 1, 51},
        {"a six on the ring is just six squares", 20, 6, 26},
        {"the exact finish", 53, 3, 56},
        {"from the last home square", 55, 1, 56},
        {"past the finish is not allowed", 53, 4, std::nullopt},
        {"nor by one", 55, 2, std::nullopt},
        {"a finished token stays", 56, 1, std::nullopt},
        {"no die value below one", 10, 0, std::nullopt},
        {"nor above six", 10, 7, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameRules::Destination(c.position, c.die), c.to) << c.what;
    }
}

TEST(GameRules, ScoresArePositionsPlusTheFinishBonus) {
    struct Case {
        int position;
        int score;
    };
    const Case cases[] = {{Y, 0}, {0, 0}, {1, 1}, {10, 10}, {50, 50}, {55, 55}, {56, 112}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameRules::TokenScore(c.position), c.score) << c.position;
    }
    SeatState seat;
    seat.occupied = true;
    seat.positions = {Y, 10, 56, 3};
    EXPECT_EQ(GameRules::SeatScore(seat), 125);
}

TEST(GameRules, MovableTokensFollowTheDie) {
    SeatState seat;
    seat.occupied = true;
    seat.positions = {Y, 10, 53, 56};
    EXPECT_EQ(GameRules::MovableTokens(seat, 6), (std::vector<int>{0, 1}));
    EXPECT_EQ(GameRules::MovableTokens(seat, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(GameRules::MovableTokens(seat, 4), (std::vector<int>{1}));
    seat.knockedOut = true;
    EXPECT_TRUE(GameRules::MovableTokens(seat, 3).empty());
}

// Chair c's position p stands on ring square (13 c + p) mod 52.
TEST(GameRules, CapturesHappenOnSharedRingSquaresThatAreNotSafe) {
    struct Case {
        const char* what;
        int chair;
        int position;
        int victimChair;
        std::vector<int> victimPositions;  // tokens 0.. of the victim, the rest stay in the yard
        bool victimOut;
        int captured;
    };
    const Case cases[] = {
        {"ring 20 is shared by chair 0's 20 and chair 1's 7", 0, 20, 1, {7}, false, 1},
        {"the star at ring 21 is safe", 0, 21, 1, {8}, false, 0},
        {"chair 1's start square (ring 13) is safe", 0, 13, 1, {0}, false, 0},
        {"chair 0's own start square is safe", 3, 13, 0, {0}, false, 0},
        {"across the start of the ring: chair 2's 30 is ring 4", 2, 30, 0, {4}, false, 1},
        {"two tokens on one square both go", 0, 30, 3, {43, 43}, false, 2},
        {"a neighbouring square captures nothing", 0, 20, 1, {8}, false, 0},
        {"home columns belong to one seat", 0, 51, 1, {51}, false, 0},
        {"the yard is not on the ring", 0, 20, 1, {Y}, false, 0},
        {"knocked-out players are off the board", 0, 20, 1, {7}, true, 0},
    };
    for (const Case& c : cases) {
        Seats seats = FourPlayers();
        for (std::size_t t = 0; t < c.victimPositions.size(); ++t) {
            seats[c.victimChair].positions[t] = c.victimPositions[t];
        }
        seats[c.victimChair].knockedOut = c.victimOut;
        EXPECT_EQ(GameRules::Captures(seats, c.chair, c.position).size(),
                  static_cast<std::size_t>(c.captured))
            << c.what;
    }
}

TEST(GameRules, AMoveSendsCapturedTokensHomeAndReportsEveryMovement) {
    Seats seats = FourPlayers();
    seats[0].positions = {17, 20, Y, Y};  // token 1 of chair 0 shares ring 20 ...
    seats[1].positions = {7, 7, 30, Y};   // ... with tokens 0 and 1 of chair 1
    MoveResult result = GameRules::Move(seats, 0, 0, 3);
    ASSERT_TRUE(result.valid);
    EXPECT_EQ(result.captured, 2);
    EXPECT_FALSE(result.reachedFinish);
    const std::vector<TokenMove> expected{{0, 0, 17, 20, 20}, {1, 0, 7, Y, 0}, {1, 1, 7, Y, 0}};
    EXPECT_EQ(result.movements, expected);
    EXPECT_EQ(seats[1].positions, (std::array<int, 4>{Y, Y, 30, Y}));
    // Own tokens share squares untouched.
    EXPECT_EQ(seats[0].positions, (std::array<int, 4>{20, 20, Y, Y}));
    EXPECT_EQ(GameRules::SeatScore(seats[1]), 30);
}

TEST(GameRules, AnIllegalMoveChangesNothing) {
    Seats seats = FourPlayers();
    seats[0].positions = {53, Y, Y, Y};
    Seats before = seats;
    EXPECT_FALSE(GameRules::Move(seats, 0, 0, 4).valid);
    EXPECT_FALSE(GameRules::Move(seats, 0, 1, 5).valid);
    EXPECT_FALSE(GameRules::Move(seats, 0, 4, 6).valid);
    EXPECT_FALSE(GameRules::Move(seats, 4, 0, 6).valid);
    EXPECT_EQ(seats[0].positions, before[0].positions);
    MoveResult finish = GameRules::Move(seats, 0, 0, 3);
    EXPECT_TRUE(finish.reachedFinish);
    EXPECT_EQ(finish.movements.front().score, 112);
}

TEST(BotStrategy, CapturesFirstThenFinishesThenMovesTheFurthest) {
    struct Case {
        const char* what;
        std::array<int, 4> own;
        int die;
        int expected;
    };
    // Chair 1 has a token on its position 7 = ring 20 = chair 0's position 20.
    const Case cases[] = {
        {"a capture beats a finish", {17, 53, 40, Y}, 3, 0},
        {"a finish beats the furthest token", {10, 53, 54, Y}, 3, 1},
        {"else the furthest along", {10, 30, 4, Y}, 2, 1},
        {"the yard counts as least far", {Y, Y, 2, Y}, 6, 2},
        {"equals: the lowest token", {Y, Y, Y, Y}, 6, 0},
    };
    for (const Case& c : cases) {
        Seats seats = FourPlayers();
        seats[0].positions = c.own;
        seats[1].positions = {7, Y, Y, Y};
        auto movable = GameRules::MovableTokens(seats[0], c.die);
        EXPECT_EQ(BotStrategy::Choose(seats, 0, c.die, movable), c.expected) << c.what;
    }
    Seats seats = FourPlayers();
    EXPECT_EQ(BotStrategy::Choose(seats, 0, 5, {}), std::nullopt);
}

}  // namespace
}  // namespace ludo::devserver
