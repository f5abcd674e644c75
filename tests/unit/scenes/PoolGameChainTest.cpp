/*
 * Replays a recorded pool game from a JSON-lines file into the game screen and checks the board,
 * the sounds and the outgoing requests after each message. The fixture loads the record before
 * opening the screen, and the test picks messages by action name and occurrence, in the order a
 * game brings them. Steps of the clock between messages let animations reach a known point, so the
 * durations are part of what is checked. The phases build on one another: token squares, scores
 * and request counts carry over from one to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// A file that cannot be opened yields an empty vector rather than an error, so the caller has to
// check the size. Blank lines are dropped and do not count as messages.
std::vector<std::string> RecordedGame() {
    std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

class PoolGameChainTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        game = RecordedGame();
        // Twelve is one line for each message the test replays. A mismatch ends SetUp here, and
        // GoogleTest then skips the test body, so `Recorded` never calls front() on an empty
        // vector.
        ASSERT_EQ(game.size(), 12u);
        OpenScreen("BLUE");
    }
    // The recorded message of that action, the n-th of its kind.
    const std::string& Recorded(const std::string& action, int n = 0) {
        for (const auto& line : game) {
            // The closing quote makes the action match whole, and the pattern allows no space
            // after the colon. `n--` runs only on a matching line, so it counts matches: with n =
            // 1 the first match leaves 0 and the second is returned.
            if (line.find("\"action\":\"" + action + "\"") != std::string::npos && n-- == 0) {
                return line;
            }
        }
        // ADD_FAILURE does not stop the test; the first message is returned only because a
        // reference must refer to something.
        ADD_FAILURE() << action;
        return game.front();
    }
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
    int Heard(const std::string& cue) {
        int n = 0;
        for (const auto& line : sounds.Journal()) {
            n += line == cue ? 1 : 0;
        }
        return n;
    }

    // Filled once in SetUp and left unchanged, as `Recorded` hands out references into it.
    std::vector<std::string> game;
};

// A whole pool game, from the table detail to the result, through the real intake and dispatcher on the
// manual clock: what the board shows after each message and which requests the player's taps send.
TEST_F(PoolGameChainTest, ARecordedPoolGamePlaysOnTheBoardAndTheTapsSendTheRequests) {
    // The local player sits on server chair 2; the board rotates it to seat 0, in his colour.
    Receive(Recorded("TableDetail"));
    StepFor(0.2);
    // The chair is (seat + 2) mod 4, so seats 0, 1 and 2 hold chairs 2, 3 and 0.
    EXPECT_EQ(Seat(0).chairIndex, 2);
    EXPECT_EQ(Seat(1).chairIndex, 3);
    EXPECT_EQ(Seat(2).chairIndex, 0);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/playerName_Text"), "Ravi Kumar");
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat1/playerName_Text"), "dev_99")
        << "no display name: the account name";
    EXPECT_EQ(SpriteOf(SeatToken(0, 1).tokenIcone->Object()), "token_blue");
    EXPECT_EQ(SpriteOf(SeatToken(1, 0).tokenIcone->Object()), "token_red");
    EXPECT_EQ(Find("GamePlayManager/tableTransform").Rotation(), 180);
    EXPECT_TRUE(Shown("GamePlayManager/gamePlay/playerController/Seat0/isSelf_Obj"));
    EXPECT_FALSE(Shown("GamePlayManager/gamePlay/playerController/Seat1/isSelf_Obj"));

    Receive(Recorded("GameStart"));
    StepFor(0.2);
    // Seat 0 counts ring squares from 0 and seat 1 from 13, hence 2 + 13 = 15. Seat 0's token on
    // 10 therefore needs a five to capture there.
    EXPECT_EQ(Spot(SeatToken(0, 1)), "Ring10");
    EXPECT_EQ(Spot(SeatToken(0, 2)), "Ring50");
    EXPECT_EQ(Spot(SeatToken(0, 0)), "final_Path0");
    EXPECT_EQ(Spot(SeatToken(1, 0)), "Ring15") << "seat 1's position 2 is ring square 15";
    EXPECT_EQ(Text("GamePlayManager/gamePlay/PrizePanel/poolPrize_Text_1"), "1st Prize \u20B9500.00");
    EXPECT_EQ(Text("GamePlayManager/gamePlay/PrizePanel/poolPrize_Text_3"), "3rd Prize \u20B9200.00");
    EXPECT_EQ(Text("GamePlayManager/countAndTime_Obj/value"), "Turns Left");
    EXPECT_EQ(Text("GamePlayManager/countAndTime_Obj/text"), "12");
    EXPECT_EQ(Text("GamePlayManager/TopBar/sessionID_Text"), "S-20240611-42");

    // The dice turn: the big dice waits for the local player's one tap.
    Receive(Recorded("DiceTurn"));
    StepFor(1.1);
    ludo::ViewObject& bigDice = Find("GamePlayManager/gamePlay/playerController/Seat0/main_dice_Obj");
    EXPECT_TRUE(bigDice.ActiveSelf());
    EXPECT_TRUE(Shown("GamePlayManager/gamePlay/playerController/Seat0/firstAndLast_Obj"));
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/firstAndLast_Obj/Text"), "FIRST MOVER");
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat3/firstAndLast_Obj/Text"), "LAST MOVER");
    EXPECT_TRUE(Shown("GamePlayManager/gamePlay/diceNumberHandeler"));
    EXPECT_EQ(SpriteOf(Board("diceNumberHandeler/startNumberCell")), "dice_5");
    EXPECT_TRUE(Tap(bigDice));
    // The second tap also returns true, so only the request count below proves that it sends
    // nothing.
    EXPECT_TRUE(Tap(bigDice));
    EXPECT_EQ(Sent("RollDice"), 1);

    Receive(Recorded("DiceRolled"));
    StepFor(1.05);
    EXPECT_EQ(SpriteOf(bigDice), "dice_5");
    EXPECT_EQ(SpriteOf(Find("GamePlayManager/gamePlay/playerController/Seat0/dice_Obj")), "dice_5");

    // The token turn: the movable tokens take one tap, which plays the token tapped.
    Receive(Recorded("TokenTurn"));
    StepFor(0.4);
    EXPECT_TRUE(SeatToken(0, 0).isActive) << "a yard token is offered with any dice";
    EXPECT_FALSE(SeatToken(0, 0).active_Obj_0->ActiveSelf()) << "but highlighted only for a six";
    EXPECT_TRUE(SeatToken(0, 1).isActive);
    EXPECT_TRUE(SeatToken(0, 1).active_Obj_0->ActiveSelf());
    EXPECT_EQ(Spot(SeatToken(0, 1)), "Ring10") << "back on its square after the lift";
    EXPECT_FALSE(SeatToken(1, 1).isActive) << "another player's token";
    // Tap runs first, then the count is read. This must precede the player's own token tap, while
    // no PlayToken has been sent yet.
    EXPECT_FALSE(Tap(SeatToken(1, 1).tokenIcone->Object()) && Sent("PlayToken") > 0);
    EXPECT_TRUE(Tap(SeatToken(0, 1).tokenIcone->Object()));
    Tap(SeatToken(0, 2).tokenIcone->Object());
    // Fatal, because the next line reads the last request and needs it to be this PlayToken. Index
    // 1 shows that the first tap won over the one on token 2.
    ASSERT_EQ(Sent("PlayToken"), 1);
    EXPECT_EQ(session->Requests().back()->tokenIndex, 1);

    // The capture: the mover goes its five squares first, then the victim runs back home.
    Receive(Recorded("TokenPlayed"));
    // Five squares take between 1.1 and 1.25 seconds.
    StepFor(1.1);
    EXPECT_EQ(Spot(SeatToken(0, 1)), "WaypointContainer") << "still jumping";
    EXPECT_EQ(Spot(SeatToken(1, 0)), "Ring15") << "the victim waits for the mover";
    StepFor(0.15);
    EXPECT_EQ(Spot(SeatToken(0, 1)), "Ring15");
    EXPECT_EQ(SeatToken(0, 1).position, 15);
    // 65 equals the two squares now held on the track, 15 + 50.
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/ScoreText"), "65");
    StepFor(0.5);
    EXPECT_EQ(Spot(SeatToken(1, 0)), "WaypointContainer") << "on its way back";
    // By now 3.25 seconds have passed since the message: 1.25 for the mover, then 0.5 and 1.5 for
    // the victim's way back.
    StepFor(1.5);
    EXPECT_EQ(Spot(SeatToken(1, 0)), "final_Path0");
    EXPECT_EQ(SeatToken(1, 0).position, -1);
    EXPECT_FLOAT_EQ(SeatToken(1, 0).Object().LocalScale().x, 1.3f);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat1/ScoreText"), "7");

    // The bonus turn: a six brings the last token of the home column to the finish.
    Receive(Recorded("DiceTurn", 1));
    StepFor(1.1);
    EXPECT_EQ(SpriteOf(Board("diceNumberHandeler/startNumberCell")), "dice_6");
    Tap(bigDice);
    // The count runs over the whole game: one roll from the first turn and one from this.
    EXPECT_EQ(Sent("RollDice"), 2);
    Receive(Recorded("DiceRolled", 1));
    StepFor(1.05);
    Receive(Recorded("TokenTurn", 1));
    StepFor(0.4);
    EXPECT_TRUE(SeatToken(0, 0).active_Obj_0->ActiveSelf()) << "a six highlights the yard tokens";
    EXPECT_TRUE(SeatToken(0, 2).isActive) << "six squares left: the six takes it home";
    Tap(SeatToken(0, 2).tokenIcone->Object());
    EXPECT_EQ(session->Requests().back()->tokenIndex, 2);
    // Empties the journal so that the single HomeEffect_Source cue counted below belongs to this
    // move.
    sounds.Clear();
    Receive(Recorded("TokenPlayed", 1));
    StepFor(1.45);
    // The token stood on 50, and 50 + 6 = 56 is the finish.
    EXPECT_EQ(Spot(SeatToken(0, 2)), "Seat0Finish");
    EXPECT_TRUE(Shown("GamePlayManager/gamePlay/homeEffect"));
    EXPECT_EQ(Text("GamePlayManager/gamePlay/homeEffect/homeEffect_Text"), "+56");
    EXPECT_EQ(Heard("play HomeEffect_Source"), 1);
    StepFor(2.0);
    EXPECT_FALSE(Shown("GamePlayManager/gamePlay/homeEffect"));

    // A player leaves: the notice, then her seat shows the knock-out.
    Receive(Recorded("InfoMessage"));
    StepFor(0.1);
    EXPECT_EQ(Text("MessageBox_Obj/Content/AlertMessagingCell/title"), "Asha Rao left");
    EXPECT_TRUE(Shown("GamePlayManager/gamePlay/playerController/Seat2/KnockOut_Obj"));
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat2/ScoreText"), "0");
    EXPECT_FALSE(SeatToken(2, 0).Object().ActiveSelf());

    // The result waits for the last move of a six, then shows the panel.
    Receive(Recorded("Result"));
    // Read before the clock is stepped, so the delay is measured from the message's arrival. The
    // panel must be hidden at 1.6 seconds and shown by 1.8.
    const double resultArrived = loop.Times().gameTime;
    StepFor(1.6);
    EXPECT_FALSE(Shown("result_Obj"));
    StepFor(0.2);
    EXPECT_TRUE(Shown("result_Obj"));
    // Fatal, since `shownAt[0]` is read next; it also proves that the panel was shown just once.
    ASSERT_EQ(result->shownAt.size(), 1u);
    EXPECT_NEAR(result->shownAt[0] - resultArrived, 1.7, 0.03);
    EXPECT_EQ(Text("GamePlayManager/countAndTime_Obj/value"), "Turn Left");
    EXPECT_EQ(Text("GamePlayManager/countAndTime_Obj/text"), "0");
    EXPECT_FALSE(SeatToken(0, 1).Object().ActiveSelf());
    EXPECT_FALSE(root.isSeatTaken);
    // ElementsAre fixes both order and length, so a request from any of the surplus taps above, or
    // a second table detail, would fail here.
    EXPECT_THAT(Actions(), ElementsAre("TableDetail", "RollDice", "PlayToken", "RollDice", "PlayToken"))
        << "the join's table detail, then only the taps: every score the server sent matched";
}

}  // namespace
}  // namespace scenes_test
