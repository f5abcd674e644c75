#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Image.h"
#include "platform/render/ViewRenderer.h"
#include "scenes/GamePlayScreens.h"
#include "screens/TournamentScreens.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

// The game screen in each state a player sees, rendered at 540 x 960 as the client's screenshots are:
// the pool wait, the board in the middle of the recorded game, the result and the tournament lobby.
// With LUDO_SCREENSHOT_DIR set the pictures are kept there (docs/ takes them); otherwise they go to a
// temporary folder and only the checks remain.
class ScreenshotsTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        recordResult = false;
        if (const char* dir = std::getenv("LUDO_SCREENSHOT_DIR")) {
            folder_ = dir;
        } else {
            folder_ = temp_.Path();
        }
        std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
        for (std::string line; std::getline(file, line);) {
            game.push_back(line);
        }
        ASSERT_EQ(game.size(), 12u);
    }

    // Renders the screen and checks what a person would see first: a picture, and no missing art.
    void Shoot(const std::string& name) {
        const std::filesystem::path file = folder_ / ("screenshot-" + name + ".png");
        std::string error;
        ASSERT_TRUE(renderer.RenderToPng(loop, file, 540, 960, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 20000u) << name;
        for (const std::string& sprite : VisibleSprites(*canvas)) {
            EXPECT_TRUE(std::filesystem::exists(AssetsFolder() + "/" + sprite + ".svg"))
                << name << ": " << sprite;
        }
    }
    static std::string AssetsFolder() { return std::string(LUDO_SOURCE_DIR) + "/assets"; }
    static std::vector<std::string> VisibleSprites(const ludo::ViewObject& object) {
        std::vector<std::string> names;
        if (!object.ActiveSelf()) {
            return names;
        }
        if (const auto* image = object.GetComponent<ludo::Image>();
            image != nullptr && image->Enabled() && !image->sprite.name.empty()) {
            names.push_back(image->sprite.name);
        }
        for (const auto& child : object.Children()) {
            for (auto& name : VisibleSprites(*child)) {
                names.push_back(std::move(name));
            }
        }
        return names;
    }
    static long long NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    std::string PoolWait(int inPool) {
        const long long now = NowMs();
        return R"({"errorCode":0,"success":true,"timeStamp":900,"action":"JoinTemplatePool","responsePacket":{"poolPlayerCount":)" +
               std::to_string(inPool) +
               R"(,"template":{"playerCount":4,"betAmount":250,"feeAmount":25,"kickedTimeStamp":)" +
               std::to_string(now + 42000) + R"(}},"et":)" + std::to_string(now) + "}";
    }

    ludo::ViewRenderer renderer{AssetsFolder()};
    std::vector<std::string> game;

  private:
    ludo::testing::TempFolder temp_;
    std::filesystem::path folder_;
};

TEST_F(ScreenshotsTest, ThePoolWait) {
    OpenScreen("BLUE");
    Receive(PoolWait(2));
    StepFor(0.5);
    Receive(
        R"({"errorCode":0,"success":true,"timeStamp":910,"action":"PoolCountUpdate","responsePacket":{"poolPlayerCount":3}})");
    StepFor(1.0);
    ASSERT_TRUE(Find("PlayerJoining").ActiveSelf());
    EXPECT_EQ(Text("PlayerJoining/playerCount_Text"), "3 / 4\nPlayers joined");
    Shoot("matchmaking");
}

TEST_F(ScreenshotsTest, TheBoardInTheMiddleOfTheRecordedGame) {
    OpenScreen("BLUE");
    // The table detail, the start, the dice turn, the roll and the token turn: the movable tokens lit.
    for (std::size_t i = 0; i < 5; ++i) {
        Receive(game[i]);
        StepFor(1.2);
    }
    ASSERT_FALSE(Find("PlayerJoining").ActiveSelf());
    Shoot("game");
}

TEST_F(ScreenshotsTest, TheResultOfTheRecordedGame) {
    OpenScreen("BLUE");
    // The whole game, so that the start count-down is over when the result comes.
    for (const std::string& line : game) {
        Receive(line);
        StepFor(4.0);
    }
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    Shoot("result");
}

TEST_F(ScreenshotsTest, TheSettingsPanelOverTheBoard) {
    OpenScreen("BLUE");
    Receive(game[0]);
    StepFor(0.5);
    Receive(game[1]);
    StepFor(1.0);
    root.tempLoginResponse->sound = true;
    ASSERT_TRUE(Tap(Find("GamePlayManager/TopBar/Setting_Btn")));
    StepFor(0.2);
    ASSERT_TRUE(Find("setting_Panel_Obj").ActiveSelf());
    Shoot("settings");
}

TEST_F(ScreenshotsTest, TheTournamentLobby) {
    OpenScreen("BLUE");
    StepFor(0.5);
    const auto player = [](const std::string& id, const std::string& status, const std::string& name) {
        return R"({"playerId":")" + id + R"(","playerStatus":")" + status + R"(","playerName":")" + name +
               R"(","userName":"","avatar":""})";
    };
    const auto table = [](const std::string& id, const std::string& status, const std::string& players) {
        return R"({"tableId":")" + id + R"(","tableStatus":")" + status + R"(","tablePlayers":[)" + players +
               "]}";
    };
    const std::string first =
        table("t-1", "Result",
              player("p-me", "Qualified", "Ravi Kumar") + "," + player("p-b", "KnockOut", "Bala Krishnan")) +
        "," +
        table("t-2", "GameRunning",
              player("p-c", "Playing", "Chitra") + "," + player("p-d", "Playing", "Dev"));
    const std::string final = table("t-final", "WaitingForPlayer", player("p-me", "Waiting", "Ravi Kumar"));
    const std::string record =
        R"({"action":"TournamentDetail","responsePacket":{"tournamentDetail":{"tournamentId":"T-1","calculatedPoolPrize":2000,"rounds":[{"roundTables":[)" +
        first + R"(]},{"roundTables":[)" + final + "]}]}}}";
    TournamentScreens screens = GamePlayScreens::TournamentOf(*canvas);
    std::string error;
    ASSERT_TRUE(screens.Open(record, TournamentScreens::View::Lobby, error)) << error;
    StepFor(1.0);
    ASSERT_TRUE(Find("TournamentPlayerJoining").ActiveSelf());
    Shoot("tournament");
}

}  // namespace
}  // namespace scenes_test
