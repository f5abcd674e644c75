/*
 * Drives the seats of the game-play screen with composed server messages and taps, then reads what
 * they show: dice, timer ring, lives, mover tabs and name. A test fills a Chairs record, sends it
 * with ShowDetail or Receive, lets simulated time pass with Step or StepFor, and looks at the
 * views or at the number of requests sent. Chair index and board seat differ: chair 2 is the local
 * player's and appears at seat 0, so chair 3 is at seat 1, chair 0 at seat 2 and chair 1 at seat
 * 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/BoardPalette.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

class ChairTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
    }
    // The seat is the board seat 0..3, not the chair index of the server's record, and the path is
    // relative to that seat: 1 and "dice_Obj" give playerController/Seat1/dice_Obj.
    ludo::ViewObject& SeatView(int seat, const std::string& path) {
        return Board("playerController/Seat" + std::to_string(seat) + "/" + path);
    }
    ludo::Image& Ring(int seat) { return *SeatView(seat, "slider_Image").GetComponent<ludo::Image>(); }
    static bool SameColor(ludo::Color a, ludo::Color b) { return a == b; }
};

// Chair 3 has the first dice turn, so seat 1 shows its dice, yet tapping there or at the local
// seat sends nothing. Then chair 2 gets the turn and three taps send one roll; a further DiceTurn
// message lets one more through, which makes 2 since the start of the test.
TEST_F(ChairTest, TheDiceTakesOneTapPerTurnAndOnlyOnTheLocalPlayersTurn) {
    Chairs chairs;
    chairs[3].status = "DiceTurn";
    ShowDetail(chairs);
    EXPECT_TRUE(SeatView(1, "dice_Obj").ActiveSelf()) << "another player's dice turn shows his dice";
    EXPECT_FALSE(SeatView(0, "main_dice_Obj").ActiveSelf());
    Tap(SeatView(1, "dice_Obj"));
    Tap(SeatView(0, "dice_Obj"));
    EXPECT_EQ(Sent("RollDice"), 0);

    chairs[3].status = "Active";
    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(1.1);
    ASSERT_TRUE(SeatView(0, "main_dice_Obj").ActiveSelf());
    Tap(SeatView(0, "main_dice_Obj"));
    Tap(SeatView(0, "main_dice_Obj"));
    // The two dice views share the one tap of a turn: once main_dice_Obj has been tapped, dice_Obj
    // must not send a second roll.
    Tap(SeatView(0, "dice_Obj"));
    EXPECT_EQ(Sent("RollDice"), 1);

    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(1.1);
    Tap(SeatView(0, "dice_Obj"));
    EXPECT_EQ(Sent("RollDice"), 2) << "the next turn takes a tap again";
}

// Each unit of the server's timer takes 0.8 s in quarter steps; the ring starts where the server's
// count already is.
TEST_F(ChairTest, TheTimerRingFillsFromTheServersCountAndStopsFullAfterTheLastUnit) {
    Chairs chairs;
    chairs[2].status = "DiceTurn";
    Turn turn;
    // The full ring stands for counter plus countDown, 10 + 20 = 30 units, so it has to start at
    // 10/30 and not at empty.
    turn.counter = 10;
    turn.countDown = 20;
    Receive(Detail(chairs, turn));
    StepFor(0.01);
    // The ring starts at the end of the detail's handlers; find that moment.
    for (int i = 0; i < 100 && !Ring(0).Object().ActiveSelf(); ++i) {
        Step();
    }
    // The wait gives up after 100 frames, so a ring that never starts ends the test here instead
    // of hanging it. The times below count from this moment.
    ASSERT_TRUE(Ring(0).Object().ActiveSelf());
    EXPECT_NEAR(Ring(0).fillAmount, 10.0 / 30, 1e-5);
    EXPECT_TRUE(SameColor(Ring(0).color, BoardPalette::kTimerGreen));
    // Each time counts from the previous row, not from the start. A step of 0.2 s adds a quarter
    // unit, so four of them go from 10 to 11; the remaining 19 units take 19 * 0.8 = 15.2 s and
    // end at 30/30.
    const struct {
        double after;
        double fill;
    } steps[] = {{0.2, 10.25 / 30}, {0.2, 10.5 / 30}, {0.2, 10.75 / 30}, {0.2, 11.0 / 30}, {15.2, 30.0 / 30}};
    for (const auto& s : steps) {
        StepFor(s.after);
        EXPECT_NEAR(Ring(0).fillAmount, s.fill, 1e-5);
    }
    EXPECT_TRUE(SameColor(Ring(0).color, BoardPalette::kTimerRed));
    StepFor(2);
    EXPECT_NEAR(Ring(0).fillAmount, 1.0, 1e-5) << "stays full and red: the server decides the time-out";
    // The local seat has a second ring, main_slider_Image, which must be full at the end as well.
    EXPECT_NEAR(Find("GamePlayManager/gamePlay/playerController/Seat0/main_slider_Image")
                    .GetComponent<ludo::Image>()
                    ->fillAmount,
                1.0, 1e-5);
}

TEST_F(ChairTest, TheTimerTurnsYellowFromAThirdAndRedFromTwoThirds) {
    Chairs chairs;
    chairs[2].status = "DiceTurn";
    Turn turn;
    turn.countDown = 10;
    Receive(Detail(chairs, turn));
    for (int i = 0; i < 100 && !Ring(0).Object().ActiveSelf(); ++i) {
        Step();
    }
    // The extra 0.01 s puts each check just past the end of a unit: 3 * 0.8 = 2.4, 4 * 0.8 = 3.2,
    // 6 * 0.8 = 4.8 and 7 * 0.8 = 5.6 s. The fills lie on both sides of the limits, 0.3 and 0.4
    // around a third, 0.6 and 0.7 around two thirds.
    const struct {
        double at;  // seconds after the ring started
        ludo::Color color;
    } steps[] = {
        {2.41, BoardPalette::kTimerGreen},   // unit 2 done: 0.3
        {3.21, BoardPalette::kTimerYellow},  // 0.4
        {4.81, BoardPalette::kTimerYellow},  // 0.6
        {5.61, BoardPalette::kTimerRed},     // 0.7
    };
    double now = 0;
    for (const auto& s : steps) {
        // Only the time since the last check is stepped, for example 3.21 - 2.41 = 0.8 s.
        StepFor(s.at - now);
        now = s.at;
        EXPECT_TRUE(SameColor(Ring(0).color, s.color)) << s.at;
    }
}

// With 0 + 0 the length is zero and a fraction of it would be 0/0, so the ring must keep the fill
// it had. A count of 1 with 2 to go starts at 1/3, and -5 with 3 to go starts at 0/3.
TEST_F(ChairTest, ATurnWithoutLengthShowsNoTimerStepsAndFillsInFractions) {
    struct Case {
        int counter;
        int countDown;
        double firstFill;  // negative: the ring is not filled at all
    };
    // A negative counter is no count: the state reads it as 0, and the ring runs from empty.
    const Case cases[] = {{0, 0, -1}, {-5, 3, 0}, {1, 2, 1.0 / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.counter) + " + " + std::to_string(c.countDown));
        // Half full is not a start value of any case, so a fill that is still 0.5 shows that
        // nothing wrote to the ring.
        Ring(0).fillAmount = 0.5f;
        Chairs chairs;
        chairs[2].status = "DiceTurn";
        Turn turn;
        turn.counter = c.counter;
        turn.countDown = c.countDown;
        // A table detail brings the table's turn time when its count-down is 0; here there is none.
        turn.config = R"("turnTime":0,"limit":"TurnLimit","limitValue":20)";
        ShowDetail(chairs, turn);
        EXPECT_TRUE(std::isfinite(Ring(0).fillAmount));
        if (c.firstFill < 0) {
            EXPECT_EQ(Ring(0).fillAmount, 0.5f);
            StepFor(2);
            EXPECT_EQ(Ring(0).fillAmount, 0.5f);
        } else {
            EXPECT_NE(Ring(0).fillAmount, 0.5f) << "the ring runs";
            // The ring may already have moved on from its start, so only a lower bound can be
            // checked.
            EXPECT_GE(Ring(0).fillAmount, c.firstFill - 1e-5);
        }
    }
}

// Lives go out from Life0 upwards: one automatic turn switches off Life0 alone, three switch off
// all, and 7, more than there are lives, looks the same as 3. The toggle's state and its visible
// check mark must agree.
TEST_F(ChairTest, TheLivesShowTheTurnsTheServerPlayedForThePlayer) {
    const struct {
        int autoPlay;
        std::array<bool, 3> on;
    } cases[] = {{0, {true, true, true}},
                 {1, {false, true, true}},
                 {2, {false, false, true}},
                 {3, {false, false, false}},
                 {7, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoPlay);
        Chairs chairs;
        chairs[2].autoPlay = c.autoPlay;
        ShowDetail(chairs);
        for (int i = 0; i < 3; ++i) {
            ludo::ViewObject& life = SeatView(0, "skip_Tgs/Life" + std::to_string(i));
            EXPECT_EQ(life.GetComponent<ludo::Toggle>()->IsOn(), c.on[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(life.Find("Checkmark")->ActiveSelf(), c.on[static_cast<std::size_t>(i)]) << i;
        }
    }
}

// The inputs are chair indexes and the expected tabs are listed by board seat, so first 2 and last
// 1 come out at seats 0 and 3. A chair that is both shows only FIRST MOVER. If either index is -1
// no seat is marked, not even the one with a valid index.
TEST_F(ChairTest, TheFirstAndTheLastMoverAreMarked) {
    const struct {
        int first;
        int last;
        std::array<const char*, 4> seats;  // board seats 0..3 show chairs 2, 3, 0, 1; null: hidden
    } cases[] = {
        {2, 1, {"FIRST MOVER", nullptr, nullptr, "LAST MOVER"}},
        {2, 2, {"FIRST MOVER", nullptr, nullptr, nullptr}},
        {0, 3, {nullptr, "LAST MOVER", "FIRST MOVER", nullptr}},
        {-1, 1, {nullptr, nullptr, nullptr, nullptr}},
        {2, -1, {nullptr, nullptr, nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.last));
        Turn turn;
        turn.first = c.first;
        turn.last = c.last;
        ShowDetail(Chairs(), turn);
        for (int seat = 0; seat < 4; ++seat) {
            ludo::ViewObject& tab = SeatView(seat, "firstAndLast_Obj");
            const char* expected = c.seats[static_cast<std::size_t>(seat)];
            EXPECT_EQ(tab.ActiveSelf(), expected != nullptr) << seat;
            if (expected != nullptr) {
                EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat" + std::to_string(seat) +
                               "/firstAndLast_Obj/Text"),
                          expected);
            }
        }
    }
}

TEST_F(ChairTest, TheDiceLandsOneSecondAfterTheRollAndTheFaceIsTheValue) {
    Chairs chairs;
    chairs[2].status = "DiceTurn";
    ShowDetail(chairs);
    Receive(TurnMessage("DiceRolled", chairs, 4));
    ludo::ViewObject& dice = SeatView(0, "dice_Obj");
    EXPECT_TRUE(Seat(0).isDice);
    EXPECT_TRUE(Seat(0).anim->Enabled());
    // The landing is checked on both sides of the one-second mark, at 0.9 s and at 0.9 + 0.15 =
    // 1.05 s.
    StepFor(0.9);
    EXPECT_TRUE(Seat(0).anim->Enabled()) << "still rolling";
    StepFor(0.15);
    EXPECT_FALSE(Seat(0).isDice);
    EXPECT_FALSE(Seat(0).anim->Enabled());
    EXPECT_EQ(SpriteOf(dice), "dice_4");
    // FaceAngles turns a value into angles and FaceSprite turns angles into a sprite name, so 4
    // must survive the round trip, while 0 gives the rolling sprite instead of a face.
    EXPECT_EQ(Chair::FaceSprite(Chair::FaceAngles(4)), "dice_4");
    EXPECT_EQ(Chair::FaceSprite(Chair::FaceAngles(0)), "dice_roll")
        << "the resting angles of a dice in the air";
}

// A new turn state that cuts a dice's settle short must not leave the seat thinking a settle still runs:
// the next roll on that seat lands again.
TEST_F(ChairTest, ASettleCutShortLeavesTheNextRollToLand) {
    Chairs chairs;
    chairs[2].status = "DiceTurn";
    ShowDetail(chairs);
    Receive(TurnMessage("DiceRolled", chairs, 4));
    // 0.3 s is well inside the one-second roll, so the token turn arrives while the dice is still
    // settling.
    StepFor(0.3);
    chairs[2].status = "TokenTurn";
    Receive(TurnMessage("TokenTurn", chairs, 4));
    EXPECT_FALSE(Seat(0).isDice);
    EXPECT_EQ(SpriteOf(SeatView(0, "dice_Obj")), "dice_4") << "the token turn lands the dice at once";

    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(1.1);
    // This roll has another value than the first one, so a dice_4 left over from before cannot
    // pass for a landing.
    Receive(TurnMessage("DiceRolled", chairs, 2));
    StepFor(1.05);
    EXPECT_FALSE(Seat(0).anim->Enabled());
    EXPECT_EQ(SpriteOf(SeatView(0, "dice_Obj")), "dice_2");
}

// The default player id is empty: before the account record is read, a seat whose record carries no
// player must not be taken for the local player's.
TEST_F(ChairTest, AnEmptyPlayerIdIsNeverTheLocalPlayer) {
    // Both the account's id and the id of chair 0 are empty here, so simply comparing the two
    // would match and make seat 2 the local player's.
    root.tempLoginResponse->playerId.clear();
    Chairs chairs;
    chairs[0].playerId = "";
    chairs[0].status = "DiceTurn";
    chairs[0].strategy = "[6,2]";
    ShowDetail(chairs);
    // Chair 0 must really be on show at seat 2; otherwise the checks below would pass on a seat
    // that nobody occupies.
    ASSERT_EQ(Seat(2).chairIndex, 0);
    ASSERT_TRUE(Seat(2).Object().ActiveSelf());
    EXPECT_FALSE(SeatView(2, "isSelf_Obj").ActiveSelf());
    EXPECT_FALSE(Find("GamePlayManager/gamePlay/diceNumberHandeler").ActiveSelf());
    Tap(SeatView(2, "dice_Obj"));
    EXPECT_EQ(Sent("RollDice"), 0);
}

TEST_F(ChairTest, TheNameFallsBackToTheAccountName) {
    Chairs chairs;
    ShowDetail(chairs);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/playerName_Text"), "Player p-me");
    // This record has an empty playerName, so the label must change from the name shown before to
    // userName.
    Receive(Message(
        "TableDetail",
        R"("tableStatus":"Turn","chairs":[{"index":2,"playerStatus":"Active","playerModel":{"playerId":"p-me","userName":"ravi_k","playerName":""}}])"));
    StepFor(0.4);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/playerName_Text"), "ravi_k");
}

}  // namespace
}  // namespace scenes_test
