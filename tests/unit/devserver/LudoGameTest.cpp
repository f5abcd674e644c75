/*
 * Drives the game rules through their public steps, with the dice given by the test so that each
 * outcome is fixed. A turn runs as Start, then Roll, Play if a token can move, and Advance, which
 * hands out the extra roll, passes the turn or ends the game. Most tests set the board with
 * SetPositions after Start and then check phase, chair in turn, score or standings. Knock-outs,
 * lost lives and the time limit cut into that cycle from outside, and the tests pin down what each
 * leaves for the next Advance.
 */
#include "devserver/LudoGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace ludo::devserver {
namespace {

// A token that is not out yet. Other positions count steps along the token's own path, from its
// start square 0 to the finish at 56.
constexpr int Y = BoardTopology::kYard;
using Phase = LudoGame::Phase;

// Where the turn stands after a few steps: whose roll it is, or that the game is over.
struct After {
    Phase phase;
    int chair;
};

TEST(LudoGame, TokensStartInTheYardForNoLimitAndOnTheStartSquareForScoreModes) {
    struct Case {
        GameMode mode;
        int start;
    };
    const Case cases[] = {{GameMode::NoLimit, Y},
                          {GameMode::TurnLimit, 0},
                          {GameMode::TimeLimit, 0},
                          {GameMode::StrategyMode, 0}};
    for (const Case& c : cases) {
        LudoGame game(c.mode, 5, {0, 2});
        game.Start();
        EXPECT_EQ(game.Seat(0).positions, (std::array<int, 4>{c.start, c.start, c.start, c.start}));
        EXPECT_EQ(game.Seat(1).positions, (std::array<int, 4>{Y, Y, Y, Y})) << "an empty chair";
        EXPECT_EQ(game.CurrentChair(), 0);
        EXPECT_EQ(game.FirstToAct(), 0);
        EXPECT_EQ(game.LastToAct(), 2);
    }
}

TEST(LudoGame, TurnsAndExtraRolls) {
    struct Case {
        const char* what;
        GameMode mode;
        std::array<int, 4> own;       // chair 0's tokens before the roll
        std::array<int, 4> opponent;  // chair 1's tokens
        std::vector<int> dice;  // chair 0's rolls, each followed by a move of `token` if one is possible
        int token;
        After after;
    };
    // Positions are relative to each chair, and chair 1 starts 13 squares after chair 0. In the
    // capture cases 17 + 3 = 20 is chair 1's 7, since 7 + 13 = 20. The lost six finds its only
    // unfinished token on 53, where 53 + 6 would overshoot 56, so nothing is movable. In the runs
    // of sixes the token goes 6, 12 and then 14 or 18, stepping past chair 1's tokens on 13, so no
    // capture adds a roll of its own.
    const Case cases[] = {
        {"no six, no way out of the yard: the turn passes",
         GameMode::NoLimit,
         {Y, Y, Y, Y},
         {Y, Y, Y, Y},
         {5},
         0,
         {Phase::AwaitRoll, 1}},
        {"a six brings a token out and another roll",
         GameMode::NoLimit,
         {Y, Y, Y, Y},
         {Y, Y, Y, Y},
         {6},
         0,
         {Phase::AwaitRoll, 0}},
        {"a lost six still gives another roll",
         GameMode::NoLimit,
         {56, 56, 56, 53},
         {Y, Y, Y, Y},
         {6},
         3,
         {Phase::AwaitRoll, 0}},
        {"a plain move passes the turn",
         GameMode::TurnLimit,
         {0, 0, 0, 0},
         {Y, Y, Y, Y},
         {4},
         0,
         {Phase::AwaitRoll, 1}},
        {"a capture gives another roll",
         GameMode::TurnLimit,
         {17, 0, 0, 0},
         {7, 0, 0, 0},
         {3},
         0,
         {Phase::AwaitRoll, 0}},
        {"reaching the finish gives another roll",
         GameMode::TurnLimit,
         {53, 0, 0, 0},
         {0, 0, 0, 0},
         {3},
         0,
         {Phase::AwaitRoll, 0}},
        {"two sixes, then a plain move",
         GameMode::TurnLimit,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {6, 6, 2},
         0,
         {Phase::AwaitRoll, 1}},
        {"the third six in a row is played, then the turn passes",
         GameMode::TurnLimit,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {6, 6, 6},
         0,
         {Phase::AwaitRoll, 1}},
        {"strategy mode: no extra roll for a six",
         GameMode::StrategyMode,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {6},
         0,
         {Phase::AwaitRoll, 1}},
        {"strategy mode: nor for a capture",
         GameMode::StrategyMode,
         {17, 0, 0, 0},
         {7, 0, 0, 0},
         {3},
         0,
         {Phase::AwaitRoll, 1}},
    };
    for (const Case& c : cases) {
        LudoGame game(c.mode, 10, {0, 1});
        if (c.mode == GameMode::StrategyMode) {
            game.SetStrategyDice(0, c.dice);
        }
        game.Start();
        // Set after Start, which puts the tokens on the squares of the mode, so that the case's
        // own board is the one played.
        game.SetPositions(0, c.own);
        game.SetPositions(1, c.opponent);
        for (int die : c.dice) {
            // Each die in the list belongs to chair 0, so this also proves that the extra roll was
            // granted after every die but the last.
            ASSERT_EQ(game.CurrentChair(), 0) << c.what;
            auto roll = game.Roll(die);
            ASSERT_TRUE(roll.accepted) << c.what;
            // With nothing to move, Roll alone completes the step, and a Play would be refused;
            // both ways must end in StepDone.
            if (!roll.movable.empty()) {
                ASSERT_TRUE(game.Play(c.token).valid) << c.what;
            }
            EXPECT_EQ(game.CurrentPhase(), Phase::StepDone) << c.what;
            game.Advance();
        }
        EXPECT_EQ(game.CurrentPhase(), c.after.phase) << c.what;
        EXPECT_EQ(game.CurrentChair(), c.after.chair) << c.what;
    }
}

TEST(LudoGame, RefusesStepsOutOfTurnAndIllegalTokens) {
    LudoGame game(GameMode::NoLimit, 0, {0, 2});
    EXPECT_FALSE(game.Roll(6).accepted) << "before the start";
    game.Start();
    EXPECT_FALSE(game.Play(0).valid) << "a move before the roll";
    // A refused call changes nothing: after the impossible dice 0 and 7 the three is still
    // accepted, and after two refused tokens the move of token 1 from 10 is still open.
    EXPECT_FALSE(game.Roll(0).accepted);
    EXPECT_FALSE(game.Roll(7).accepted);
    game.SetPositions(0, {Y, 10, Y, Y});
    ASSERT_TRUE(game.Roll(3).accepted);
    EXPECT_FALSE(game.Roll(3).accepted) << "a second roll before the move";
    EXPECT_FALSE(game.Play(0).valid) << "a token in the yard with a three";
    EXPECT_FALSE(game.Play(7).valid);
    EXPECT_TRUE(game.Play(1).valid);
    EXPECT_FALSE(game.Play(1).valid) << "a second move";
}

TEST(LudoGame, StrategyRollsMustBeThePlayersNextValues) {
    LudoGame game(GameMode::StrategyMode, 2, {0, 2});
    game.SetStrategyDice(0, {3, 5});
    game.SetStrategyDice(2, {5, 3});
    game.Start();
    EXPECT_EQ(game.NextStrategyDie(), 3);
    // Five is in the list too, but not next. The refusal uses nothing up: the three is still there
    // to roll, and only the accepted roll takes it off the list.
    EXPECT_FALSE(game.Roll(5).accepted);
    ASSERT_TRUE(game.Roll(3).accepted);
    EXPECT_EQ(game.RemainingStrategyDice(0), std::vector<int>{5});
    game.Play(0);
    game.Advance();
    EXPECT_EQ(game.CurrentChair(), 2);
    EXPECT_EQ(game.NextStrategyDie(), 5);
}

// Plays one plain move for whoever's turn it is, with a die that never gives another roll.
void PlainTurn(LudoGame& game) {
    auto roll = game.Roll(2);
    // A fatal assertion returns from this helper only, not from the test that called it; the
    // caller's loop goes on.
    ASSERT_TRUE(roll.accepted);
    if (!roll.movable.empty()) {
        game.Play(roll.movable.front());
    }
    game.Advance();
}

TEST(LudoGame, LimitsEndTheGame) {
    struct Case {
        const char* what;
        GameMode mode;
        std::vector<int> chairs;
        int limit;
        int turnsBeforeTheEnd;
    };
    const Case cases[] = {
        {"two rounds of two players", GameMode::TurnLimit, {0, 2}, 2, 4},
        {"one round of three players", GameMode::TurnLimit, {0, 1, 2}, 1, 3},
        {"three rounds of four players", GameMode::TurnLimit, {0, 1, 2, 3}, 3, 12},
        {"strategy mode counts rounds too", GameMode::StrategyMode, {1, 3}, 2, 4},
    };
    for (const Case& c : cases) {
        LudoGame game(c.mode, c.limit, c.chairs);
        for (int chair : c.chairs) {
            // One two per round is just enough for strategy mode, and it matches the die PlainTurn
            // rolls, as any other value would be refused.
            game.SetStrategyDice(chair, std::vector<int>(c.limit, 2));
        }
        game.Start();
        for (int turn = 0; turn < c.turnsBeforeTheEnd; ++turn) {
            ASSERT_FALSE(game.IsOver()) << c.what << " turn " << turn;
            // Integer division: a round counts once its last player is done. With four chairs,
            // turn 7 still gives 1 and turn 8 gives 2.
            EXPECT_EQ(game.RoundsCompleted(), turn / static_cast<int>(c.chairs.size())) << c.what;
            PlainTurn(game);
        }
        EXPECT_TRUE(game.IsOver()) << c.what;
        EXPECT_EQ(game.RoundsCompleted(), c.limit) << c.what;
    }
}

TEST(LudoGame, TheTimeLimitLetsTheStepInProgressFinish) {
    LudoGame game(GameMode::TimeLimit, 60, {0, 2});
    game.Start();
    // The clock only marks the game as due to end. The phase stays AwaitRoll, the roll and its
    // move are still played, and the next Advance closes the game.
    game.TimeUp();
    EXPECT_EQ(game.CurrentPhase(), Phase::AwaitRoll);
    ASSERT_TRUE(game.Roll(6).accepted);
    ASSERT_TRUE(game.Play(0).valid);
    EXPECT_EQ(game.Seat(0).positions[0], 6);
    EXPECT_FALSE(game.Advance()) << "the six's extra roll is not taken";
    EXPECT_TRUE(game.IsOver());
}

TEST(LudoGame, ThreeLostLivesKnockAPlayerOut) {
    LudoGame game(GameMode::TurnLimit, 10, {0, 1, 2});
    game.Start();
    // The result is true only for the loss that knocks the player out, here the third; a player
    // already out gets false again.
    EXPECT_FALSE(game.LoseLife(0));
    EXPECT_FALSE(game.LoseLife(0));
    EXPECT_EQ(game.Seat(0).livesLost, 2);
    EXPECT_EQ(game.CurrentPhase(), Phase::AwaitRoll) << "a lost life alone does not end the step";
    EXPECT_TRUE(game.LoseLife(0));
    EXPECT_TRUE(game.Seat(0).knockedOut);
    // Back to the yard and not to square 0, although this mode starts its tokens on 0.
    EXPECT_EQ(game.Seat(0).positions, (std::array<int, 4>{Y, Y, Y, Y}));
    EXPECT_EQ(game.Score(0), 0);
    EXPECT_EQ(game.CurrentPhase(), Phase::StepDone) << "his turn is over";
    // The knock-out ends the step but does not pass the turn; that still takes an Advance, which
    // returns true while the game goes on.
    EXPECT_TRUE(game.Advance());
    EXPECT_EQ(game.CurrentChair(), 1);
    EXPECT_EQ(game.LastToAct(), 2);
    EXPECT_FALSE(game.LoseLife(0)) << "nothing more to lose";
}

TEST(LudoGame, KnockOutsOfOthersAndTheLastPlayerStanding) {
    LudoGame game(GameMode::NoLimit, 0, {0, 1, 2});
    game.Start();
    EXPECT_FALSE(game.KnockOut(2)) << "not his turn: chair 0 goes on";
    EXPECT_EQ(game.CurrentPhase(), Phase::AwaitRoll);
    EXPECT_EQ(game.LastToAct(), 1);
    EXPECT_TRUE(game.KnockOut(1)) << "one player left: the game is decided";
    EXPECT_FALSE(game.Advance());
    EXPECT_TRUE(game.IsOver());
    const std::vector<Standing> expected{{0, 1, 0, false}, {1, 2, 0, true}, {2, 3, 0, true}};
    EXPECT_EQ(game.Standings(), expected) << "a later knock-out ranks above an earlier one";
}

TEST(LudoGame, AKnockOutBeforeTheStartKeepsThePlayerOut) {
    LudoGame game(GameMode::TurnLimit, 5, {0, 2, 3});
    // A knock-out is kept through Start, which then picks the first chair still in. With one
    // player left, Start ends the game itself and no Advance is needed.
    game.KnockOut(0);
    game.Start();
    EXPECT_EQ(game.CurrentChair(), 2);
    EXPECT_EQ(game.FirstToAct(), 2);
    LudoGame alone(GameMode::TurnLimit, 5, {0, 2});
    alone.KnockOut(2);
    alone.Start();
    EXPECT_TRUE(alone.IsOver());
}

TEST(LudoGame, NoLimitRanksByTheOrderOfFinishing) {
    LudoGame game(GameMode::NoLimit, 0, {0, 1, 2});
    game.Start();
    game.SetPositions(0, {56, 56, 56, 50});
    game.SetPositions(1, {56, 56, 56, 55});
    game.SetPositions(2, {10, Y, Y, Y});
    // Chair 0 finishes with a six: no extra roll once all four are home.
    ASSERT_TRUE(game.Roll(6).accepted);
    ASSERT_TRUE(game.Play(3).valid);
    EXPECT_TRUE(game.Advance());
    EXPECT_EQ(game.CurrentChair(), 1);
    ASSERT_TRUE(game.Roll(1).accepted);
    ASSERT_TRUE(game.Play(3).valid);
    EXPECT_FALSE(game.Advance()) << "only chair 2 is still racing";
    EXPECT_EQ(game.Seat(0).finishOrder, 1);
    // A token at home counts 112, twice its 56 steps, so four make 448. Chair 2 has 10, as tokens
    // in the yard add nothing.
    const std::vector<Standing> expected{{0, 1, 448, false}, {1, 2, 448, false}, {2, 3, 10, false}};
    EXPECT_EQ(game.Standings(), expected) << "equal scores, yet the first to finish is first";
}

TEST(LudoGame, ScoreModesRankByScoreAndShareEqualPlaces) {
    struct Case {
        const char* what;
        std::array<int, 4> positions;  // token 0 of chairs 0..3, the others stay on 0
        std::vector<int> places;       // of chairs 0..3
    };
    const Case cases[] = {
        {"all different", {10, 20, 30, 40}, {4, 3, 2, 1}},
        {"two share first", {30, 30, 10, 5}, {1, 1, 3, 4}},
        {"two share third", {40, 30, 10, 10}, {1, 2, 3, 3}},
        {"everybody equal", {7, 7, 7, 7}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        LudoGame game(GameMode::TurnLimit, 1, {0, 1, 2, 3});
        game.Start();
        for (int chair = 0; chair < 4; ++chair) {
            game.SetPositions(chair, {c.positions[chair], 0, 0, 0});
        }
        std::vector<int> places(4);
        // Standings can be asked for in mid-game and come in ranking order, so the places are
        // sorted back by chair. Equal scores share a place and the next one is skipped: 30, 30,
        // 10, 5 gives 1, 1, 3, 4.
        for (const Standing& s : game.Standings()) {
            places[s.chair] = s.place;
            EXPECT_EQ(s.score, c.positions[s.chair]) << c.what;
        }
        EXPECT_EQ(places, c.places) << c.what;
    }
}

TEST(LudoGame, ScoreModesEndWhenNobodyHasATokenToMove) {
    LudoGame game(GameMode::TurnLimit, 50, {0, 2});
    game.Start();
    game.SetPositions(0, {56, 56, 56, 55});
    game.SetPositions(2, {56, 56, 56, 56});
    // 55 + 1 reaches the finish, which would normally earn another roll, but no token is left to
    // move on either side. The game ends long before its 50 rounds, with both on 448 and sharing
    // first place.
    ASSERT_TRUE(game.Roll(1).accepted);
    ASSERT_TRUE(game.Play(3).valid);
    EXPECT_FALSE(game.Advance());
    EXPECT_EQ(game.Standings().front().score, 448);
    EXPECT_EQ(game.Standings().front().place, 1);
    EXPECT_EQ(game.Standings().back().place, 1);
}

}  // namespace
}  // namespace ludo::devserver
