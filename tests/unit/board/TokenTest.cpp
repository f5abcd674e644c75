#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

class TokenTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
    }
    // The local player on his token turn with `dice`, his tokens where given.
    void MyTokenTurn(std::vector<int> mine, int dice, std::vector<int> others = {-1, -1, -1, -1}) {
        Chairs chairs;
        chairs[2] = Sitting("TokenTurn", std::move(mine));
        chairs[3].tokens = std::move(others);
        ShowDetail(chairs, WithDice(dice));
        // A movable token is lifted to the front for 0.3 s and then put back.
        StepFor(0.35);
    }
    bool TapToken(int seat, int token) { return Tap(SeatToken(seat, token).tokenIcone->Object()); }
    std::vector<int> PlayedTokens() const {
        std::vector<int> played;
        for (const auto& request : session->Requests()) {
            if (request->action == "PlayToken") {
                played.push_back(request->tokenIndex);
            }
        }
        return played;
    }
    // Waits until the token is lifted to the front, at most a second.
    bool WaitForLift(const Token& token) {
        for (int i = 0; i < 100; ++i) {
            if (token.IsInvoking("NextTransform")) {
                return true;
            }
            Step();
        }
        return false;
    }
};

TEST_F(TokenTest, WhichTokensTheLocalPlayerMayTapFollowsTheDiceAndTheSquaresLeft) {
    struct Case {
        int dice;
        int position;
        bool selectable;
        bool highlighted;
        float scale;
    };
    const Case cases[] = {
        {6, 50, true, true, 1.4f},    // six squares left
        {6, 51, false, false, 1.0f},  // five left: a six would pass the finish
        {1, 55, true, true, 1.4f},   {2, 55, false, false, 1.0f},
        {3, -1, true, false, 1.3f},  // a yard token is offered with any dice, highlighted only for a six
        {6, -1, true, true, 1.3f},   {4, 56, false, false, 1.0f},  // finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dice " + std::to_string(c.dice) + ", position " + std::to_string(c.position));
        MyTokenTurn({-1, c.position, -1, -1}, c.dice);
        const Token& token = SeatToken(0, 1);
        EXPECT_EQ(token.position, c.position);
        EXPECT_EQ(token.isActive, c.selectable);
        EXPECT_EQ(token.active_Obj_0->ActiveSelf(), c.highlighted);
        EXPECT_EQ(token.active_Obj_1->ActiveSelf(), c.highlighted);
        EXPECT_FLOAT_EQ(token.Object().LocalScale().x, c.scale);
    }
}

TEST_F(TokenTest, AnotherPlayersMovableTokensShowTheirRingButSendNothing) {
    Chairs chairs;
    chairs[3] = Sitting("TokenTurn", {10, -1, -1, -1});
    chairs[2].tokens = {12, -1, -1, -1};
    ShowDetail(chairs, WithDice(3));
    StepFor(0.35);
    const Token& theirs = SeatToken(1, 0);
    EXPECT_FALSE(theirs.isActive);
    EXPECT_TRUE(theirs.active_Obj_0->ActiveSelf()) << "the other player's choice is shown";
    EXPECT_FALSE(theirs.active_Obj_1->ActiveSelf());
    EXPECT_FLOAT_EQ(theirs.Object().LocalScale().x, 1.0f);
    TapToken(1, 0);
    TapToken(0, 0);
    EXPECT_THAT(PlayedTokens(), ::testing::IsEmpty()) << "not the local player's turn";
}

TEST_F(TokenTest, OneTokenTapIsSentPerTurn) {
    MyTokenTurn({10, 20, -1, -1}, 3);
    EXPECT_TRUE(TapToken(0, 0));
    TapToken(0, 1);
    TapToken(0, 0);
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(0));
    MyTokenTurn({10, 20, -1, -1}, 3);
    TapToken(0, 1);
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(0, 1)) << "the next turn takes a tap again";
}

TEST_F(TokenTest, TwoOwnTokensOnOneSquarePlayTheFirstOfThem) {
    MyTokenTurn({-1, 20, 20, -1}, 2, {7, -1, -1, -1});
    ASSERT_EQ(Spot(SeatToken(0, 1)), "Ring20");
    ASSERT_EQ(Spot(SeatToken(0, 2)), "Ring20");
    TapToken(0, 2);
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(1));
}

TEST_F(TokenTest, AnOwnTokenBesideAnotherPlayersTokenPlaysItself) {
    // Seat 1's position 7 is ring square 20, where the local player's token stands.
    MyTokenTurn({-1, -1, 20, -1}, 2, {7, -1, -1, -1});
    ASSERT_EQ(Spot(SeatToken(1, 0)), "Ring20");
    TapToken(0, 2);
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(2));
}

// A token that could move on one turn and cannot on the next must not take the next turn's one tap.
TEST_F(TokenTest, ATokenThatCannotMoveNoLongerTakesATap) {
    MyTokenTurn({52, 10, -1, -1}, 4);
    ASSERT_TRUE(SeatToken(0, 0).isActive) << "four squares left for a four";
    MyTokenTurn({52, 10, -1, -1}, 5);
    EXPECT_FALSE(SeatToken(0, 0).isActive);
    TapToken(0, 0);
    EXPECT_THAT(PlayedTokens(), ::testing::IsEmpty());
    TapToken(0, 1);
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(1)) << "the turn's tap was still there";
}

// The 0.3 s lift of a movable token ends with a move or the turn's end: it never takes the token back
// to where it was nor turns its highlight on again.
TEST_F(TokenTest, AMoveWithinTheLiftKeepsTheTokenOnItsWayAndUnlit) {
    Chairs chairs;
    chairs[2] = Sitting("TokenTurn", {-1, 10, -1, -1});
    Receive(Detail(chairs, WithDice(3)));
    Token& token = SeatToken(0, 1);
    ASSERT_TRUE(WaitForLift(token));
    chairs[2].status = "TokenPlayed";
    chairs[2].score = 13;
    Receive(TokenPlayed(chairs, Move(2, 1, 10, 13, 13)));
    StepFor(0.3);
    EXPECT_EQ(Spot(token), "WaypointContainer") << "still jumping";
    EXPECT_FALSE(token.active_Obj_0->ActiveSelf());
    StepFor(0.6);
    EXPECT_EQ(Spot(token), "Ring13");
    EXPECT_FALSE(token.isActive);
    EXPECT_FALSE(token.active_Obj_0->ActiveSelf());
    EXPECT_FALSE(token.active_Obj_1->ActiveSelf());
}

// The dice turn's handler puts every token where the table has it a second after the turn began. A
// quick roll brings the token turn before that, while the token is lifted for it: the token still
// comes back lit for the choice.
TEST_F(TokenTest, ATokenPutInPlaceWithinItsTurnsLiftIsLitForTheChoice) {
    Chairs chairs;
    chairs[2] = Sitting("TokenPlayed", {7, -1, -1, -1});
    ShowDetail(chairs);
    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(0.8);
    Receive(TurnMessage("DiceRolled", chairs, 2));
    chairs[2].status = "TokenTurn";
    Receive(TurnMessage("TokenTurn", chairs, 2));
    Token& token = SeatToken(0, 0);
    ASSERT_TRUE(WaitForLift(token));
    StepFor(1.0);
    EXPECT_EQ(Spot(token), "Ring7");
    EXPECT_TRUE(token.isActive);
    EXPECT_TRUE(token.active_Obj_0->ActiveSelf()) << "lit for the choice";
    EXPECT_FLOAT_EQ(token.Object().LocalScale().x, Token::kSelectableScale);
    ASSERT_TRUE(TapToken(0, 0));
    EXPECT_THAT(PlayedTokens(), ::testing::ElementsAre(0));
}

TEST_F(TokenTest, TheTurnsEndWithinTheLiftPutsTheTokenBackUnlit) {
    Chairs chairs;
    chairs[2] = Sitting("TokenTurn", {-1, 10, -1, -1});
    Receive(Detail(chairs, WithDice(3)));
    Token& token = SeatToken(0, 1);
    ASSERT_TRUE(WaitForLift(token));
    chairs[2].status = "Active";
    chairs[3].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    EXPECT_EQ(Spot(token), "Ring10");
    StepFor(1.5);
    EXPECT_EQ(Spot(token), "Ring10");
    EXPECT_FALSE(token.isActive);
    EXPECT_FALSE(token.active_Obj_0->ActiveSelf());
    EXPECT_FLOAT_EQ(token.Object().LocalScale().x, 1.0f);
    TapToken(0, 1);
    EXPECT_THAT(PlayedTokens(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace scenes_test
