#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FairDice.h"
#include "platform/render/ViewRenderer.h"
#include "protocol/HandHistory.h"
#include "screens/DiceBadge.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

using ::testing::HasSubstr;

// The recorded pool game as a server that offers the dice check sends it: a commitment in the start,
// numbered rolls from the seed, the seed in the result. The seed is fixed, so the pictures stay the same.
class FairDiceSceneTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        recordResult = false;
        for (std::size_t i = 0; i < seed_.size(); ++i) {
            seed_[i] = static_cast<std::uint8_t>(7 * i + 3);
        }
        std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
        for (std::string line; std::getline(file, line);) {
            plain_.push_back(line);
        }
        ASSERT_EQ(plain_.size(), 12u);
    }

    // The game with its dice; `alteredRoll` (from 1) is shown with another value than the seed's.
    std::vector<std::string> FairGame(int alteredRoll = 0) const {
        const ludo::FairDice dice(seed_, "table-1");
        std::vector<std::string> game;
        int roll = 0;
        for (std::string line : plain_) {
            if (line.find("\"action\":\"TableDetail\"") != std::string::npos) {
                Replace(line, "\"limit\":\"StrategyMode\"", "\"limit\":\"NoLimit\"");
            } else if (line.find("\"action\":\"GameStart\"") != std::string::npos) {
                line.insert(1, "\"diceCommitment\":\"" + ludo::FairDice::Commitment(seed_) + "\",");
            } else if (line.find("\"action\":\"DiceRolled\"") != std::string::npos) {
                ++roll;
                const int fair = dice.Roll(static_cast<std::uint64_t>(roll));
                const int shown = roll == alteredRoll ? fair % 6 + 1 : fair;
                Replace(line, "\"diceNumber\":5", "\"diceNumber\":" + std::to_string(shown));
                Replace(line, "\"diceNumber\":6", "\"diceNumber\":" + std::to_string(shown));
                line.insert(1, "\"rollNumber\":" + std::to_string(roll) + ",\"rollChairId\":2,");
            } else if (line.find("\"action\":\"Result\"") != std::string::npos) {
                line.insert(1, "\"diceSeed\":\"" + ludo::FairDice::ToHex(seed_) + "\",");
            }
            game.push_back(line);
        }
        return game;
    }

    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        if (const auto at = text.find(from); at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }

    void PlayToTheResult(const std::vector<std::string>& game) {
        OpenScreen("BLUE");
        for (const std::string& line : game) {
            Receive(line);
            StepFor(4.0);
        }
        ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    }

    DiceBadge& Badge() { return *Find("result_Obj/diceBadge").GetComponent<DiceBadge>(); }

    // Kept in LUDO_SCREENSHOT_DIR when it is set (docs/ takes them), at both sizes of the layout.
    void Shoot(const std::string& name) {
        std::filesystem::path folder = temp_.Path();
        if (const char* dir = std::getenv("LUDO_SCREENSHOT_DIR")) {
            folder = dir;
        }
        std::string error;
        ASSERT_TRUE(renderer_.RenderToPng(loop, folder / ("screenshot-" + name + ".png"), 540, 960, &error))
            << error;
        ASSERT_TRUE(renderer_.RenderToPng(loop, temp_.Path() / (name + "-1080.png"), 1080, 1920, &error))
            << error;
        if (const char* large = std::getenv("LUDO_SCREENSHOT_LARGE_DIR")) {
            std::filesystem::copy_file(temp_.Path() / (name + "-1080.png"),
                                       std::filesystem::path(large) / (name + "-1080.png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    ludo::FairDice::Seed seed_{};
    std::vector<std::string> plain_;
    ludo::testing::TempFolder temp_;
    ludo::ViewRenderer renderer_{std::string(LUDO_SOURCE_DIR) + "/assets"};
};

TEST_F(FairDiceSceneTest, AFairGameShowsDiceVerifiedAndATapShowsTheSeedTheCommitmentAndTheRolls) {
    PlayToTheResult(FairGame());
    ASSERT_TRUE(Badge().Object().ActiveSelf());
    EXPECT_EQ(Text("result_Obj/diceBadge/caption"), "Dice verified");
    EXPECT_EQ(SpriteOf(Badge().Object()), "DiceBadgeVerified");
    EXPECT_FALSE(Find("result_Obj/diceDetails").ActiveSelf());
    Shoot("result-dice-verified");

    ASSERT_TRUE(Tap(Badge().Object()));
    Step();
    ASSERT_TRUE(Find("result_Obj/diceDetails").ActiveSelf());
    const std::string details = Text("result_Obj/diceDetails/card/text");
    const std::string seed = ludo::FairDice::ToHex(seed_);
    const std::string commitment = ludo::FairDice::Commitment(seed_);
    EXPECT_THAT(details, HasSubstr("Rolls checked</color>\n2"));
    EXPECT_THAT(details, HasSubstr(seed.substr(0, 32) + "\n" + seed.substr(32)));
    EXPECT_THAT(details, HasSubstr(commitment.substr(0, 32) + "\n" + commitment.substr(32)));
    Shoot("result-dice-details");
    ASSERT_TRUE(Tap(Find("result_Obj/diceDetails/card/closeBtn")));
    EXPECT_FALSE(Find("result_Obj/diceDetails").ActiveSelf());
}

TEST_F(FairDiceSceneTest, ARollThatIsNotTheSeedsShowsAWarningThatNamesIt) {
    PlayToTheResult(FairGame(2));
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
    comm->recorder.historyFolder = temp_.Path() / "history";
    for (const std::string& line : plain_) {
        Receive(line);
        StepFor(4.0);
    }
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    EXPECT_FALSE(Badge().Object().ActiveSelf());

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
    EXPECT_EQ(game.dice->outcome, "none");
    // The stored game holds every accepted message, as the client's trace would.
    std::ifstream stored(HandHistory(temp_.Path() / "history").FileOf(game.id));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stored, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_THAT(lines[1], HasSubstr(R"("kind":"message","body":{"errorCode":0)"));
    EXPECT_THAT(lines[12], HasSubstr(R"("action":"Result")"));
}

}  // namespace
}  // namespace scenes_test
