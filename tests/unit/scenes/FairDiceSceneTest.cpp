/*
 * Plays a recorded pool game through the real game screen up to the result, and checks what the
 * player learns about the dice. The recording is fed in three forms: with a matching dice proof,
 * with one roll that does not match, and without any proof. The first two are judged by the badge,
 * its details card and reference pictures, the third by the hidden badge and the game stored in
 * the history folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/ViewRenderer.h"
#include "protocol/HandHistory.h"
#include "screens/DiceBadge.h"
#include "tests/support/FairDiceGame.h"
#include "tests/support/FixedFonts.h"
#include "tests/support/PictureComparison.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

using ::testing::HasSubstr;

// The result screen of the recorded pool game, with and without the dice check. The game's seed is fixed,
// so the pictures stay the same.
class FairDiceSceneTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        // The fonts are fixed before the base fixture sets anything up, because the pictures
        // compared later contain text.
        ASSERT_TRUE(ludo::testing::FixedFonts::Use()) << "the DejaVu fonts (fonts-dejavu-core) are missing";
        GamePlaySceneTest::SetUp();
        recordResult = false;
        ASSERT_EQ(game_.Plain().size(), 12u);
    }

    // Each message gets 4 s of game time before the next one, so that its moves and animations can
    // play out. The result panel must be open at the end, since the badge and the pictures depend
    // on it.
    void PlayToTheResult(const std::vector<std::string>& game) {
        OpenScreen("BLUE");
        for (const std::string& line : game) {
            Receive(line);
            StepFor(4.0);
        }
        ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    }

    DiceBadge& Badge() { return *Find("result_Obj/diceBadge").GetComponent<DiceBadge>(); }

    // Renders the screen at the window's 540 x 960 and the layout's 1080 x 1920 and compares each with
    // its picture in docs/ (LUDO_UPDATE_PICTURES=1 writes them anew).
    void Shoot(const std::string& name) {
        const std::filesystem::path docs = std::filesystem::path(LUDO_SOURCE_DIR) / "docs";
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            const ludo::SurfacePtr surface = renderer_.RenderSurface(loop, width, height);
            // The small size lies directly in docs, the large one in a folder of its own:
            // "result-dice-warning" at 1080 is docs/1080x1920/screenshot-result-dice-warning.png.
            const std::filesystem::path reference =
                (width == 540 ? docs : docs / "1080x1920") / ("screenshot-" + name + ".png");
            const auto result =
                comparison_.Compare(surface.get(), reference, name + "-" + std::to_string(width));
            EXPECT_TRUE(result.same) << result.message;
        }
    }

    ludo::testing::FairDiceGame game_{std::string(LUDO_SOURCE_DIR) +
                                      "/tests/unit/scenes/data/pool_game.jsonl"};
    ludo::testing::TempFolder temp_;
    ludo::testing::PictureComparison comparison_;
    ludo::ViewRenderer renderer_{std::string(LUDO_SOURCE_DIR) + "/assets"};
};

TEST_F(FairDiceSceneTest, AFairGameShowsDiceVerifiedAndATapShowsTheSeedTheCommitmentAndTheRolls) {
    PlayToTheResult(game_.Messages());
    ASSERT_TRUE(Badge().Object().ActiveSelf());
    EXPECT_EQ(Text("result_Obj/diceBadge/caption"), "Dice verified");
    EXPECT_EQ(SpriteOf(Badge().Object()), "DiceBadgeVerified");
    EXPECT_FALSE(Find("result_Obj/diceDetails").ActiveSelf());
    Shoot("result-dice-verified");

    ASSERT_TRUE(Tap(Badge().Object()));
    Step();
    ASSERT_TRUE(Find("result_Obj/diceDetails").ActiveSelf());
    const std::string details = Text("result_Obj/diceDetails/card/text");
    const std::string seed = game_.SeedHex();
    const std::string commitment = game_.Commitment();
    EXPECT_THAT(details, HasSubstr("Rolls checked</color>\n2"));
    // The card breaks the seed and the commitment after 32 characters, so the expected text needs
    // the line break at the same place.
    EXPECT_THAT(details, HasSubstr(seed.substr(0, 32) + "\n" + seed.substr(32)));
    EXPECT_THAT(details, HasSubstr(commitment.substr(0, 32) + "\n" + commitment.substr(32)));
    Shoot("result-dice-details");
    ASSERT_TRUE(Tap(Find("result_Obj/diceDetails/card/closeBtn")));
    EXPECT_FALSE(Find("result_Obj/diceDetails").ActiveSelf());
}

TEST_F(FairDiceSceneTest, ARollThatIsNotTheSeedsShowsAWarningThatNamesIt) {
    // The argument picks the roll that will not fit the seed; the details text must then name that
    // same roll, "roll 2 was".
    PlayToTheResult(game_.Messages(2));
    ASSERT_TRUE(Badge().Object().ActiveSelf());
    EXPECT_EQ(Text("result_Obj/diceBadge/caption"), "Dice check failed");
    EXPECT_EQ(SpriteOf(Badge().Object()), "DiceBadgeWarning");
    EXPECT_EQ(SpriteOf(Find("result_Obj/diceBadge/icon")), "DiceSealWarning");
    Shoot("result-dice-warning");
    ASSERT_TRUE(Tap(Badge().Object()));
    EXPECT_THAT(Text("result_Obj/diceDetails/card/text"), HasSubstr("roll 2 was"));
    // A tap beside the card closes the details too.
    ASSERT_TRUE(Tap(Find("result_Obj/diceDetails")));
    EXPECT_FALSE(Find("result_Obj/diceDetails").ActiveSelf());
}

TEST_F(FairDiceSceneTest, AServerWithoutTheCheckShowsNoBadgeAndAFinishedGameGoesIntoTheHistory) {
    OpenScreen("BLUE");
    // The recorder belongs to the screen, so the folder can be set only after OpenScreen, and it
    // must be set before the first message for the whole game to land in the temporary folder.
    comm->recorder.historyFolder = temp_.Path() / "history";
    for (const std::string& line : game_.Plain()) {
        Receive(line);
        StepFor(4.0);
    }
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    EXPECT_FALSE(Badge().Object().ActiveSelf());

    // A separate HandHistory reads the folder again, so the checks cover what was written to disk
    // and not the recorder's memory.
    const std::vector<HandHistory::Game> games = HandHistory(temp_.Path() / "history").List();
    ASSERT_EQ(games.size(), 1u);
    const HandHistory::Game& game = games[0];
    EXPECT_EQ(game.id, comm->recorder.LastStored());
    EXPECT_EQ(game.tableId, "table-1");
    EXPECT_EQ(game.mode, "StrategyMode");
    EXPECT_EQ(game.playerId, "p-me");
    EXPECT_EQ(game.betAmount, 250);
    EXPECT_EQ(game.gamePoolPrize, 1000);
    EXPECT_EQ(game.moves, 2);
    EXPECT_EQ(game.seats.size(), 4u);
    ASSERT_FALSE(game.standing.empty());
    EXPECT_EQ(game.standing[0]->playerId, "p-me");
    EXPECT_EQ(game.standing[0]->winningAmount, 500);
    // A game without the proof is still stored, with "none" as its dice outcome, in line with the
    // hidden badge.
    EXPECT_EQ(game.dice->outcome, "none");
    // The stored game holds every accepted message, as the client's trace would.
    std::ifstream stored(HandHistory(temp_.Path() / "history").FileOf(game.id));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stored, line);) {
        lines.push_back(line);
    }
    // The 12 messages follow one leading line, which makes 13: lines[1] is the first message and
    // lines[12] the last, the result.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_THAT(lines[1], HasSubstr(R"("kind":"message","body":{"errorCode":0)"));
    EXPECT_THAT(lines[12], HasSubstr(R"("action":"Result")"));
}

}  // namespace
}  // namespace scenes_test
