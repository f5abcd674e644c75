#include <gtest/gtest.h>

#include <string>

#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

// A roll or a token tap sent while the broker session is down is lost, and the player would wait for
// its answer for good: his tap is spent. Once the session is back, the screen asks for the table detail,
// which gives him his turn again.
class LostMoveTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
    }
    static Chairs LocalDiceTurn() {
        Chairs chairs;
        chairs[2].status = "DiceTurn";
        return chairs;
    }
};

TEST_F(LostMoveTest, ARollLostOnAClosedChannelIsFollowedByOneTableDetailAndThePlayerRollsAgain) {
    ShowDetail(Chairs());
    Receive(TurnMessage("DiceTurn", LocalDiceTurn()));
    StepFor(1.2, 0.05);
    ludo::ViewObject& dice = Board("playerController/Seat0/main_dice_Obj");
    ASSERT_TRUE(dice.ActiveSelf());
    const int details = Sent("TableDetail");

    session->connected = false;
    Tap(dice);
    Tap(dice);
    EXPECT_EQ(Sent("RollDice"), 0);
    EXPECT_EQ(session->lost.size(), 1u) << "one tap, one roll, lost";
    StepFor(5, 0.05);
    EXPECT_EQ(Sent("TableDetail"), details) << "nothing goes out while the session is down";

    session->connected = true;
    StepFor(2, 0.05);
    EXPECT_EQ(Sent("TableDetail"), details + 1);
    ShowDetail(LocalDiceTurn());
    StepFor(1.2, 0.05);
    ASSERT_TRUE(dice.ActiveSelf());
    EXPECT_TRUE(Tap(dice));
    EXPECT_EQ(Sent("RollDice"), 1);
    StepFor(5, 0.05);
    EXPECT_EQ(Sent("TableDetail"), details + 1) << "asked once";
}

}  // namespace
}  // namespace scenes_test
