/*
 * Checks that the automatic player acts only on what the board offers its own seat at that moment.
 * The tests show table states through ShowDetail and Receive, step the clock around
 * AutoPlayer::kPause, and compare what Played gathers from the session's requests. Chair 2 is the
 * player's own seat in both tests, and chair 3 is somebody else's.
 */
#include "client/AutoPlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

// The self-player on the real game screen, fed the table states a server would send.
class AutoPlayerTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
        Root("AutoPlayer").AddComponent<AutoPlayer>();
    }
    // Other requests that the screen sends by itself are left out, so the tests can demand an
    // exact list of moves.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const auto& request : session->Requests()) {
            if (request->action == "PlayToken" || request->action == "RollDice") {
                played.push_back(request->action + " " + std::to_string(request->tokenIndex));
            }
        }
        return played;
    }
};

TEST_F(AutoPlayerTest, TapsOnlyALitTokenOfItsOwnSeat) {
    struct Case {
        const char* what;
        std::vector<int> mine;
        int dice;
        const char* played;
    };
    // In the last case the token at 53 cannot take a 5 and the one at -1 needs a six, so index 2,
    // at 20, is the first lit one.
    const Case cases[] = {
        {"a yard token takes a tap but is lit only on a six", {-1, 10, -1, -1}, 3, "PlayToken 1"},
        {"on a six the yard token is lit and first", {-1, 10, -1, -1}, 6, "PlayToken 0"},
        {"a token too close to the finish is not lit", {53, -1, 20, 56}, 5, "PlayToken 2"},
    };
    for (const Case& c : cases) {
        session->sent.clear();
        Chairs chairs;
        chairs[2] = Sitting("TokenTurn", c.mine);
        ShowDetail(chairs, WithDice(c.dice));
        StepFor(AutoPlayer::kPause + 0.5);
        EXPECT_THAT(Played(), ::testing::ElementsAre(c.played)) << c.what;
        // The turn passes to chair 3 between cases, so that chair 2's next TokenTurn is a new
        // turn.
        chairs[2].status = "Active";
        chairs[3].status = "DiceTurn";
        Receive(TurnMessage("DiceTurn", chairs));
    }
}

TEST_F(AutoPlayerTest, RollsOnlyWhenItsOwnDiceIsShown) {
    Chairs chairs;
    chairs[3] = Sitting("DiceTurn", {-1, -1, -1, -1});
    ShowDetail(chairs);
    StepFor(3);
    EXPECT_THAT(Played(), ::testing::IsEmpty()) << "another seat's roll";
    chairs[3].status = "Active";
    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    // Half a pause must bring no roll; the whole pause added below makes one and a half.
    StepFor(AutoPlayer::kPause / 2);
    EXPECT_THAT(Played(), ::testing::IsEmpty()) << "a pause like a player's";
    StepFor(AutoPlayer::kPause);
    EXPECT_THAT(Played(), ::testing::ElementsAre("RollDice 0"));
    StepFor(3);
    EXPECT_THAT(Played(), ::testing::ElementsAre("RollDice 0")) << "one roll per turn";
}

}  // namespace
}  // namespace scenes_test
