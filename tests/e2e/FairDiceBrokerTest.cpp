#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/HandHistory.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A short table for two: the player and a bot, one round each.
constexpr double kSpeed = 10;
const char* const kTemplates = R"({"templates": [
  {"templateId": "turns-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 2, "turnTime": 40}]})";

bool IsMessage(const std::string& line, const std::string& action) {
    return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == action;
}

// Whether a dump line shows the result screen's dice badge with `caption`.
bool BadgeSays(const std::string& dump, const std::string& caption) {
    const auto at = dump.find("/result_Obj/diceBadge/caption\",\"active\":true");
    return at != std::string::npos &&
           dump.substr(at, dump.find('}', at) - at).find("\"text\":\"" + caption + "\"") != std::string::npos;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& errors) {
    ChildProcess child(std::string(LUDO_BINARY_DIR) + program, args, errors.string());
    return child.Wait(60s);
}

// A stored game with its first roll shown as another face than the server's.
std::string WithAlteredRoll(const std::string& game) {
    std::string altered = game;
    const auto roll = altered.find("\"action\":\"DiceRolled\"");
    const auto line = altered.rfind('\n', roll);
    const auto at = altered.find("\"diceNumber\":", line);
    if (roll == std::string::npos || at == std::string::npos) {
        return {};
    }
    char& face = altered[at + 13];
    face = static_cast<char>('1' + (face - '0') % 6);
    return altered;
}

class FairDiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stack_ = std::make_unique<GameStack>("FairDice", kTemplates, kSpeed);
        ASSERT_TRUE(stack_->Error().empty()) << stack_->Error();
        data_ = stack_->Folder() / "player-data";
    }

    std::string Diagnostics(const std::string& tag) {
        std::string log = FileText::Read(stack_->ClientLog(tag));
        return "\n--- client log:\n" + log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }

    // Waits for the result screen to show the dice badge with `caption`; with LUDO_SCREENSHOT_DIR set,
    // the screen goes there as `picture`.
    void ExpectBadge(ChildProcess& client, TraceReader& trace, const std::string& caption,
                     const std::string& picture, const std::string& tag) {
        bool shown = false;
        for (int attempt = 0; attempt < 60 && !shown; ++attempt) {
            ASSERT_TRUE(client.Write("dump\n"));
            auto dump =
                trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s);
            ASSERT_TRUE(dump) << Diagnostics(tag);
            shown = BadgeSays(*dump, caption);
            if (!shown) {
                std::this_thread::sleep_for(250ms);
            }
        }
        ASSERT_TRUE(shown) << caption << Diagnostics(tag);
        if (const char* folder = std::getenv("LUDO_SCREENSHOT_DIR"); folder != nullptr && !picture.empty()) {
            ASSERT_TRUE(client.Write("screenshot " + (fs::path(folder) / picture).string() + "\n"));
            ASSERT_TRUE(client.Write("dump\n"));
            trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s);
        }
    }

    // One game against a bot, played by the client by itself to its result, on the player's data folder.
    void PlayOneGame(const std::string& tag, const std::string& picture) {
        auto launch = stack_->NewLaunch("turns-2", "Tester");
        ASSERT_TRUE(launch);
        auto client = stack_->StartClient(
            *launch, tag, {"--autoplay", "--control", "--exit-after", "600", "--data-dir", data_});
        TraceReader trace(stack_->TracePath(tag));
        ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 400s))
            << Diagnostics(tag);
        ExpectBadge(*client, trace, "Dice verified", picture, tag);
        ASSERT_TRUE(client->Write("quit\n"));
        EXPECT_EQ(client->Wait(60s), 0) << Diagnostics(tag);
        // The player's own trace holds the proof as well.
        EXPECT_EQ(RunProgram("/tools/ludo-wire", {"verify-dice", stack_->TracePath(tag).string()},
                             stack_->Folder() / (tag + "-verify.txt")),
                  0);
    }

    // Replays a stored game; its result screen shows `caption`.
    void Replay(const fs::path& game, const std::string& tag, const std::string& caption,
                const std::string& picture) {
        ChildProcess::Options options;
        options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
        options.args = {"--headless",
                        "--replay",
                        game.string(),
                        "--trace",
                        stack_->TracePath(tag).string(),
                        "--control",
                        "--exit-after",
                        "300",
                        "--data-dir",
                        (stack_->Folder() / (tag + "-data")).string()};
        options.errors = stack_->ClientLog(tag);
        ChildProcess client(options);
        ASSERT_TRUE(client.Started());
        TraceReader trace(stack_->TracePath(tag));
        ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 300s))
            << Diagnostics(tag);
        ExpectBadge(client, trace, caption, picture, tag);
        ASSERT_TRUE(client.Write("quit\n"));
        EXPECT_EQ(client.Wait(60s), 0) << Diagnostics(tag);
    }

    std::unique_ptr<GameStack> stack_;
    fs::path data_;
};

// Two games against the reference server: each result screen says "Dice verified", the hand history
// keeps both with their dice check, ludo-wire accepts each stored game and refuses one with an altered
// roll, and a stored game replays to its result, the altered one with the warning.
TEST_F(FairDiceTest, TwoGamesAreVerifiedKeptInTheHistoryAndReplayed) {
    PlayOneGame("first", "screenshot-result-e2e-dice-verified.png");
    PlayOneGame("second", "");

    const std::vector<HandHistory::Game> games = HandHistory(data_ / HandHistory::kFolder).List();
    ASSERT_EQ(games.size(), 2u);
    for (const HandHistory::Game& game : games) {
        EXPECT_EQ(game.mode, "TurnLimit");
        EXPECT_EQ(game.betAmount, 10);
        EXPECT_EQ(game.seats.size(), 2u);
        EXPECT_EQ(game.standing.size(), 2u);
        EXPECT_EQ(game.dice->outcome, "verified") << game.dice->reason;
        EXPECT_GT(game.dice->rollsChecked, 0);
        EXPECT_EQ(game.dice->commitment.size(), 64u);
    }
    EXPECT_GT(games[0].endedAt, games[1].endedAt);

    const fs::path stored = HandHistory(data_ / HandHistory::kFolder).FileOf(games[1].id);
    EXPECT_EQ(
        RunProgram("/tools/ludo-wire", {"verify-dice", stored.string()}, stack_->Folder() / "stored.txt"), 0);
    const fs::path altered = stack_->Folder() / "altered.jsonl";
    const std::string alteredText = WithAlteredRoll(FileText::Read(stored));
    ASSERT_FALSE(alteredText.empty());
    std::ofstream(altered) << alteredText;
    EXPECT_EQ(
        RunProgram("/tools/ludo-wire", {"verify-dice", altered.string()}, stack_->Folder() / "altered.txt"),
        1);

    Replay(stored, "replay", "Dice verified", "");
    Replay(altered, "altered", "Dice check failed", "screenshot-result-e2e-dice-warning.png");
}

}  // namespace
}  // namespace ludo::testing
