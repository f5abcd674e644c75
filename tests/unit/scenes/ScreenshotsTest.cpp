#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/Alert.h"
#include "board/BoardPalette.h"
#include "board/RotateSelf.h"
#include "board/Spinner.h"
#include "platform/engine/Image.h"
#include "platform/render/ViewRenderer.h"
#include "scenes/AppOverlays.h"
#include "scenes/GamePlaySceneLayout.h"
#include "scenes/GamePlayScreens.h"
#include "screens/PlayerJoining.h"
#include "screens/TournamentScreens.h"
#include "tests/support/FixedFonts.h"
#include "tests/support/PictureComparison.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

namespace fs = std::filesystem;
using ludo::testing::PictureComparison;

// Text must come out of the same fonts on every machine, so fontconfig is told before any test draws.
const bool kFixedFonts = ludo::testing::FixedFonts::Use();

// The screens' pictures, as docs/ shows them: the 540 x 960 window's at docs/screenshot-NAME.png and the
// 1080 x 1920 layout's at docs/1080x1920/screenshot-NAME.png.
fs::path Reference(const std::string& name, int width) {
    const fs::path docs = fs::path(LUDO_SOURCE_DIR) / "docs";
    return (width == 540 ? docs : docs / "1080x1920") / ("screenshot-" + name + ".png");
}

// A profile picture as the server sends one: a square of one colour with a light figure, which the
// screens must show cut round in their frames.
std::shared_ptr<const ludo::Picture> SquareAvatar(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto picture = std::make_shared<ludo::Picture>();
    picture->width = 96;
    picture->height = 96;
    picture->rgba.resize(96 * 96 * 4);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            const int dx = x - 48;
            const int head = dx * dx + (y - 36) * (y - 36);
            const int body = dx * dx + (y - 100) * (y - 100);
            const bool figure = head < 18 * 18 || body < 38 * 38;
            std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * 96 + x) * 4)];
            p[0] = figure ? 245 : r;
            p[1] = figure ? 245 : g;
            p[2] = figure ? 245 : b;
            p[3] = 255;
        }
    }
    return picture;
}

// The game screen in each state a player sees, from fixed messages on the manual clock, rendered at the
// window's 540 x 960 and the layout's 1080 x 1920 and compared with the pictures in docs/. A failing
// comparison leaves the picture and a difference picture under the build's tests/pictures; with
// LUDO_UPDATE_PICTURES=1 the pictures in docs/ are written anew (review them before committing).
class ScreenshotsTest : public GamePlaySceneTest {
  protected:
    // The moment the pool's wait is measured from, and the device's clock stands at.
    static constexpr long long kNowMs = 1700000000000;

    void SetUp() override {
        ASSERT_TRUE(kFixedFonts) << "the DejaVu fonts (fonts-dejavu-core) are missing";
        GamePlaySceneTest::SetUp();
        recordResult = false;
        std::ifstream file(std::string(LUDO_SOURCE_DIR) + "/tests/unit/scenes/data/pool_game.jsonl");
        for (std::string line; std::getline(file, line);) {
            game.push_back(line);
        }
        ASSERT_EQ(game.size(), 12u);
        const std::uint8_t colours[4][3] = {{229, 57, 53}, {30, 136, 229}, {67, 160, 71}, {251, 140, 0}};
        int i = 0;
        for (const char* who : {"a", "b", "me", "d"}) {
            const std::string url = std::string("https://cdn.example/") + who + ".png";
            const auto* c = colours[i++];
            root.Players_ImageData.push_back({url, ludo::Sprite{url, SquareAvatar(c[0], c[1], c[2])}});
        }
        root.tempLoginResponse->profileImgUrl = "https://cdn.example/me.png";
    }

    void OpenScreen(const std::string& tokenColor) {
        GamePlaySceneTest::OpenScreen(tokenColor);
        // The searching animations pick their faces from a seed of the test's, the same at every run.
        std::vector<RotateSelf*> searching;
        canvas->GetComponentsInChildren<RotateSelf>(searching, true);
        for (RotateSelf* animation : searching) {
            animation->random.seed(22);
        }
        if (auto* joining = Find("PlayerJoining").GetComponent<PlayerJoining>()) {
            joining->utcNow = [] {
                return PlayerJoining::UtcClock::time_point(std::chrono::milliseconds(kNowMs));
            };
        }
    }

    // Renders the screen at both sizes and compares each with its picture in docs/.
    void Shoot(const std::string& name) {
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            ShootAt(name, width, height, Reference(name, width));
        }
    }
    void ShootAt(const std::string& name, int width, int height, const fs::path& reference) {
        const ludo::SurfacePtr surface = renderer.RenderSurface(loop, width, height);
        const PictureComparison::Result result =
            comparison.Compare(surface.get(), reference, name + "-" + std::to_string(width));
        EXPECT_TRUE(result.same) << result.message;
    }

    // The recorded pool game with two stacks: two of Asha's tokens and one of Bala's on one square of the
    // track, and two of the player's own in his home column.
    std::string Stacked(std::string line) const {
        const auto list = [](std::vector<int> positions) {
            std::string out = R"("tokenList":[)";
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const std::string p = std::to_string(positions[i]);
                out += std::string(i > 0 ? "," : "") + R"({"tokenIndex":)" + std::to_string(i) +
                       R"(,"tokenPosition":)" + p + R"(,"tokenScore":)" +
                       std::to_string(std::max(0, positions[i])) + "}";
            }
            return out + "]";
        };
        for (const auto& [from, to] : {std::pair{list({20, -1, -1, -1}), list({20, 20, -1, -1})},
                                       std::pair{list({33, -1, -1, -1}), list({7, 33, -1, -1})},
                                       std::pair{list({-1, 10, 50, -1}), list({-1, 10, 50, 50})}}) {
            if (const auto at = line.find(from); at != std::string::npos) {
                line.replace(at, from.size(), to);
            }
        }
        return line;
    }

    std::string PoolWait(int inPool) const {
        return R"({"errorCode":0,"success":true,"timeStamp":900,"action":"JoinTemplatePool","responsePacket":{"poolPlayerCount":)" +
               std::to_string(inPool) +
               R"(,"template":{"playerCount":4,"betAmount":250,"feeAmount":25,"kickedTimeStamp":)" +
               std::to_string(kNowMs + 41500) + R"(}},"et":)" + std::to_string(kNowMs) + "}";
    }

    // A result of the recorded table; `rows` are the entries of its standing.
    std::string ResultOf(const std::string& rows) const {
        return R"({"errorCode":0,"success":true,"timeStamp":2000,"action":"Result","responsePacket":{"tableId":"table-1","tableModel":{"tableStatus":"Result","winnerPlayerList":[)" +
               rows + "]}}}";
    }
    static std::string Row(const std::string& id, const std::string& name, int position,
                           const std::string& score, double amount) {
        return R"({"playerId":"p-)" + id + R"(","playerName":")" + name +
               R"(","userName":"","avatar":"https://cdn.example/)" + id + R"(.png","winningPosition":)" +
               std::to_string(position) + R"(,"countScore":")" + score + R"(","winningAmount":)" +
               std::to_string(amount) + "}";
    }

    // The board of the recorded game up to its token turn, with the stacks.
    void PlayUpToTheTokenTurn() {
        for (std::size_t i = 0; i < 5; ++i) {
            Receive(Stacked(game[i]));
            StepFor(1.2);
        }
    }

    ludo::ViewRenderer renderer{std::string(LUDO_SOURCE_DIR) + "/assets"};
    PictureComparison comparison;
    std::vector<std::string> game;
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

TEST_F(ScreenshotsTest, TheStartCountDown) {
    OpenScreen("BLUE");
    Receive(Stacked(game[0]));
    StepFor(1.2);
    ASSERT_TRUE(Find("timerContainer_Obj").ActiveSelf());
    Shoot("countdown");
}

TEST_F(ScreenshotsTest, TheBoardAfterACaptureWithStackedTokens) {
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    ASSERT_FALSE(Find("PlayerJoining").ActiveSelf());
    // The player's token lands on Dev's and sends it back to its yard, where it is on its way.
    Receive(Stacked(game[5]));
    StepFor(2.0);
    EXPECT_EQ(Spot(SeatToken(1, 0)), "WaypointContainer") << "the victim is on its way back";
    Shoot("game");
}

// A taller phone (1080 x 2340) shows the whole 9:16 layout, letterboxed in the night sky's colour.
TEST_F(ScreenshotsTest, TheBoardOnATallerPhone) {
    renderer.SetBarColors(BoardPalette::ToColor(BoardPalette::kScreenTop),
                          BoardPalette::ToColor(BoardPalette::kScreenBottom));
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    ShootAt("game-tall", 1080, 2340,
            fs::path(LUDO_SOURCE_DIR) / "docs" / "1080x2340" / "screenshot-game.png");
}

TEST_F(ScreenshotsTest, TheStrategyStripOfAPlayersComingDice) {
    OpenScreen("GREEN");
    Chairs chairs = {Sitting("Active", {4, -1, -1, -1}, 4), Sitting("Active", {9, 9, -1, -1}, 18),
                     Sitting("DiceTurn", {14, 22, -1, 51}, 87), Sitting("Active", {-1, -1, -1, -1})};
    chairs[2].strategy = "[6,2,5,3,1,4]";
    Turn turn;
    turn.config = R"("turnTime":10,"limit":"StrategyMode","limitValue":12,"totalNumberOfWinners":1)";
    turn.first = 2;
    turn.last = 0;
    ShowDetail(chairs, turn);
    Shoot("strategy");
}

TEST_F(ScreenshotsTest, AResultWhereTwoShareTheFirstPlace) {
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    Receive(ResultOf(Row("me", "Ravi Kumar", 1, "71", 400) + "," + Row("a", "Asha Rao", 1, "71", 400) + "," +
                     Row("b", "Bala Krishnan", 3, "33", 0) + "," + Row("d", "dev_99", 0, "-1", 0)));
    StepFor(4.0);
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    Shoot("result-tie");
}

TEST_F(ScreenshotsTest, AResultWhereThePlayerWasKnockedOut) {
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    Receive(ResultOf(Row("a", "Asha Rao", 1, "64", 500) + "," + Row("b", "Bala Krishnan", 2, "33", 300) +
                     "," + Row("d", "dev_99", 3, "12", 200) + "," + Row("me", "Ravi Kumar", 0, "-1", 0)));
    StepFor(4.0);
    ASSERT_TRUE(Find("result_Obj").ActiveSelf());
    Shoot("result-ko");
}

TEST_F(ScreenshotsTest, TheSettingsPanelOverTheBoard) {
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    root.tempLoginResponse->sound = true;
    root.tempLoginResponse->vibration = false;
    ASSERT_TRUE(Tap(Find("GamePlayManager/TopBar/Setting_Btn")));
    StepFor(0.6);
    ASSERT_TRUE(Find("setting_Panel_Obj").ActiveSelf());
    Shoot("settings");
}

TEST_F(ScreenshotsTest, TheAlertOverTheBoard) {
    // Where the app's root puts its overlays: over the middle of the screen.
    ludo::ViewObject& alertObject = root.Object().CreateChild("alert_Obj");
    alertObject.SetLocalPosition(GamePlaySceneLayout::kScreenCentre);
    Quorvel::Tournament_Ludo::Alert& alert = AppOverlays::BuildAlert(alertObject);
    OpenScreen("BLUE");
    PlayUpToTheTokenTurn();
    alertObject.SetActive(true);
    alert.ShowMessage("ALERT!", "Are you sure you want to Close App?", nullptr);
    StepFor(0.8);
    Shoot("alert");
}

TEST_F(ScreenshotsTest, TheTournamentLobby) {
    OpenScreen("BLUE");
    StepFor(0.5);
    const auto player = [](const std::string& id, const std::string& status, const std::string& name) {
        return R"({"playerId":")" + id + R"(","playerStatus":")" + status + R"(","playerName":")" + name +
               R"(","userName":"","avatar":"https://cdn.example/)" + id.substr(2) + R"(.png"})";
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
              player("p-a", "Playing", "Asha Rao") + "," + player("p-d", "Playing", "Dev"));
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
