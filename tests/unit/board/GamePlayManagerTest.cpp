/*
 * Tests the parts of the game-play screen around the seats: the colours and board rotation that
 * follow the chosen token colour, the decorations of each game type, and the settings and refresh
 * buttons. The first two set their input, call Reopen and look at the newly opened screen. The
 * refresh test keeps the session's close in pendingClose and calls it by hand, so it decides
 * whether, when and how often the close completes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "board/BoardPalette.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

class GamePlayManagerTest : public GamePlaySceneTest {
  protected:
    // Looked up again on each call, because tests reopen the screen and a kept reference could
    // belong to the one before.
    GamePlayManager& Manager() { return *Find("GamePlayManager").GetComponent<GamePlayManager>(); }
    ludo::Image& Frame(int seat) {
        return *Board("playerController/Seat" + std::to_string(seat) + "/userIcone_Obj")
                    .GetComponent<ludo::Image>();
    }
};

// The local player's colour sits at seat 0 and the others follow GREEN, YELLOW, BLUE, RED round the
// board; the board art turns so that the colour corners match.
TEST_F(GamePlayManagerTest, TheChosenColourSitsAtTheLocalSeatAndTheBoardTurnsWithIt) {
    // The colour of a seat is the chosen colour's index plus the seat, modulo 4, and the rotation
    // is 90 degrees times that index: BLUE is 2, which gives 2, 3, 0, 1 and 180. An empty, unknown
    // or lower-case name counts as GREEN, index 0.
    const struct {
        const char* tokenColor;
        std::array<int, 4> colours;  // colour index of board seats 0..3
        float rotation;
    } cases[] = {
        {"GREEN", {0, 1, 2, 3}, 0},  {"YELLOW", {1, 2, 3, 0}, 90}, {"BLUE", {2, 3, 0, 1}, 180},
        {"RED", {3, 0, 1, 2}, 270},  {"", {0, 1, 2, 3}, 0},        {"green", {0, 1, 2, 3}, 0},
        {"PURPLE", {0, 1, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokenColor);
        Reopen(c.tokenColor);
        EXPECT_EQ(GamePlayManager::ColorIndex(c.tokenColor), c.colours[0]);
        EXPECT_FLOAT_EQ(Find("GamePlayManager/tableTransform").Rotation(), c.rotation);
        for (int seat = 0; seat < 4; ++seat) {
            const BoardPalette::SeatColor& colour =
                BoardPalette::Seats()[static_cast<std::size_t>(c.colours[static_cast<std::size_t>(seat)])];
            const Chair& chair = Seat(seat);
            EXPECT_EQ(chair.sprite.name, std::string("token_") + colour.key) << seat;
            EXPECT_EQ(chair.TokenScore_Sp.name, std::string("score_") + colour.key) << seat;
            EXPECT_EQ(chair.color, BoardPalette::ToColor(colour.lite)) << seat;
            EXPECT_EQ(Frame(seat).color, BoardPalette::ToColor(colour.dark)) << seat;
            EXPECT_EQ(chair.playerName_Text->color, BoardPalette::ToColor(colour.dark)) << seat;
        }
    }
}

TEST_F(GamePlayManagerTest, TheClassicDecorationsShowInEveryModeButNoLimit) {
    for (const std::string gameType : {"NoLimit", "TimeLimit", "Turn", ""}) {
        SCOPED_TRACE(gameType);
        root.gameInfo_responnse->gameType = gameType;
        Reopen();
        const bool classic = gameType != "NoLimit";
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(Manager().classic_Objs.empty());
        for (const auto& decoration : Manager().classic_Objs) {
            EXPECT_EQ(decoration->ActiveSelf(), classic) << decoration->Name();
        }
    }
}

TEST_F(GamePlayManagerTest, TheSettingsButtonOpensTheSettingsPanel) {
    OpenScreen();
    EXPECT_FALSE(Find("setting_Panel_Obj").ActiveSelf());
    Tap(Find("GamePlayManager/TopBar/Setting_Btn"));
    EXPECT_TRUE(Find("setting_Panel_Obj").ActiveSelf());
    EXPECT_THAT(sounds.Journal(), ::testing::Contains("play Click_Source"));
}

// One tap leaves the table once and reloads the screen once, whether the close completes, completes
// twice, or never comes.
TEST_F(GamePlayManagerTest, TheRefreshButtonClosesOnceAndReloadsOnce) {
    enum class Close { Completes, CompletesTwice, NeverCompletes };
    for (const Close close : {Close::Completes, Close::CompletesTwice, Close::NeverCompletes}) {
        SCOPED_TRACE(static_cast<int>(close));
        int reloads = 0;
        // The registered builder only counts, so a reload does not build the real screen again. It
        // refers to this pass's counter, which is why each pass registers its own.
        loop.Scenes().Register("GamePlayScene", GamePlayScene::kBuildIndex,
                               [&reloads](ludo::Scene&) { ++reloads; });
        OpenScreen();
        refreshLog.clear();
        ludo::ViewObject& button = Find("GamePlayManager/TopBar/Referash_Btn");
        Tap(button);
        Tap(button);
        EXPECT_EQ(refreshLog.size(), 1u) << "one close";
        StepFor(0.5);
        EXPECT_EQ(reloads, 0) << "not before the session has closed";
        if (close != Close::NeverCompletes) {
            // A copy is called, so the function stays valid for the second call even if the first
            // one changes pendingClose.
            auto closed = pendingClose;
            closed();
            if (close == Close::CompletesTwice) {
                closed();
            }
        } else {
            // Without a completion the reload must come by itself, here within 0.5 + 3 s of the
            // tap.
            StepFor(3);
        }
        Step();
        EXPECT_EQ(reloads, 1);
        StepFor(4);
        // For the close that never completed this is its first, late completion; for the others it
        // is one more call. The count must stay at 1 either way.
        if (pendingClose) {
            pendingClose();
        }
        Step();
        EXPECT_EQ(reloads, 1) << "a late completion reloads nothing";
        // The reload replaced the screen's scene by the counting builder's empty one.
        canvas = nullptr;
        pendingClose = nullptr;
    }
}

}  // namespace
}  // namespace scenes_test
