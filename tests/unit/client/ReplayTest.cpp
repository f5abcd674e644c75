#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/Chair.h"
#include "client/ReplaySession.h"
#include "client/TournamentLaunch.h"
#include "platform/engine/TextLabel.h"
#include "scenes/AppRoot.h"
#include "scenes/GamePlayScene.h"
#include "screens/TournamentPlayerJoining.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "wire/CompressAndDecomperassion.h"

namespace {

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

// The recorded game as a client trace: the join's request, then each message 0.1 s after the one before,
// with a scene line and a dump in between, as a run writes them.
std::string GameTrace(std::size_t messages = 100) {
    std::string trace =
        R"({"t":0.010,"kind":"scene","event":"loaded","name":"GamePlayScene"})"
        "\n"
        R"({"t":0.020,"kind":"request","body":{"action":"TableDetail","playerId":"p-me","tableId":"table-1"}})"
        "\n";
    const std::vector<std::string> game = RecordedGame();
    for (std::size_t i = 0; i < game.size() && i < messages; ++i) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", 2.5 + 0.1 * static_cast<double>(i));
        trace += std::string(R"({"t":)") + t + R"(,"kind":"message","body":)" + game[i] + "}\n";
        if (i == 0) {
            trace += R"({"t":2.6,"kind":"dump","objects":[]})"
                     "\n";
        }
    }
    return trace;
}

TEST(ReplaySession, ReadsTheMessageLinesOfATraceAndTheLaunchRecordFromIt) {
    std::string error;
    auto replay = ReplaySession::FromTrace(GameTrace(3), error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->Messages().size(), 3u);
    EXPECT_DOUBLE_EQ(replay->Messages()[0].at, 0);
    EXPECT_NEAR(replay->Messages()[2].at, 0.2, 1e-9);
    EXPECT_EQ(replay->Messages()[0].json.find(R"("action":"TableDetail")") != std::string::npos, true);

    rapidjson::Document launch;
    launch.Parse(replay->LaunchJson().c_str());
    ASSERT_TRUE(launch.IsObject());
    EXPECT_STREQ(launch["tableId"].GetString(), "table-1");
    EXPECT_STREQ(launch["playerId"].GetString(), "p-me");

    const struct {
        const char* trace;
        const char* error;
    } bad[] = {
        {"", "no message"},
        {R"({"t":1,"kind":"scene","event":"loaded","name":"GamePlayScene"})", "no message"},
        {"{\"t\":1,\"kind\":\"message\",\"body\":{}}\nnot json\n", "line 2"},
    };
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(ReplaySession::FromTrace(c.trace, error)) << c.trace;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ReplaySession, DeliversEachMessageAtItsTimeAfterTheSubscription) {
    std::string error;
    auto replay = ReplaySession::FromTrace(GameTrace(3), error);
    ASSERT_TRUE(replay) << error;
    std::vector<std::string> delivered;
    std::vector<std::string> keys;
    replay->SetMessageCallback([&](std::vector<std::uint8_t> body, std::string key) {
        delivered.push_back(CompressAndDecomperassion::Decompress(body).text);
        keys.push_back(key);
    });
    replay->SetTableRoutingKey("table-1");
    replay->Pump(5);
    EXPECT_TRUE(delivered.empty()) << "nothing before the screen has subscribed";
    bool subscribed = false;
    replay->SubscribeQueue([&] { subscribed = true; });
    EXPECT_TRUE(subscribed);
    replay->Pump(10);
    EXPECT_EQ(delivered.size(), 1u);
    replay->Pump(10.15);
    EXPECT_EQ(delivered.size(), 2u);
    replay->Pump(10.25);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(replay->Finished());
    EXPECT_EQ(delivered[2], replay->Messages()[2].json);
    EXPECT_EQ(keys[0], "BroadCast_Public_table-1");
}

// The game screen against a replay, on the manual clock: the recorded table appears on the board with no
// broker, and the tournament launch opens the lobby of the same screen.
class ReplaySceneTest : public ludo::testing::EngineTest {
  protected:
    void Open(const std::string& trace) {
        std::string error;
        replay = ReplaySession::FromTrace(trace, error);
        ASSERT_TRUE(replay) << error;
        GamePlayScene::Options options;
        options.session = replay;
        options.probeAddress = "http://127.0.0.1:9/generate_204";
        GamePlayScene::Register(loop.Scenes(), options);
        AppRoot::Settings settings;
        settings.launchJson = replay->LaunchJson();
        ASSERT_TRUE(AppRoot::Launch(loop, settings, error)) << error;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kStep) {
            replay->Pump(loop.Times().gameTime);
            Step();
        }
    }
    std::shared_ptr<ReplaySession> replay;
};

TEST_F(ReplaySceneTest, TheRecordedTableShowsOnTheBoardWithoutABroker) {
    Open(GameTrace(2));
    Run(1);
    EXPECT_TRUE(replay->Finished());
    auto* chair = loop.FindObjectOfType<Chair>();
    ASSERT_NE(chair, nullptr);
    ludo::ViewObject* canvas = chair->Object().Parent();
    while (canvas->Parent() != nullptr) {
        canvas = canvas->Parent();
    }
    const ludo::ViewObject* name =
        canvas->Find("GamePlayManager/gamePlay/playerController/Seat0/playerName_Text");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<ludo::TextLabel>()->text, "Ravi Kumar")
        << "the trace's player sits in seat 0";
}

TEST_F(ReplaySceneTest, TheTournamentLaunchOpensTheLobbyOnceTheScreenIsBuilt) {
    Open(GameTrace(1));
    TournamentLaunch launch(R"({"responsePacket":{"tournamentDetail":{"tournamentId":"T-7","rounds":[]}}})");
    std::string error;
    EXPECT_FALSE(launch.TryOpen(loop, error)) << "no game screen yet";
    Run(0.2);
    ASSERT_TRUE(launch.TryOpen(loop, error));
    EXPECT_TRUE(error.empty()) << error;
    auto* lobby = loop.FindObjectOfType<TournamentPlayerJoining>();
    ASSERT_NE(lobby, nullptr) << "shown";

    TournamentLaunch broken("not a record");
    ASSERT_TRUE(broken.TryOpen(loop, error));
    EXPECT_FALSE(error.empty());
}

// The program itself: a replay run reaches no broker, and its own trace holds the replayed messages.
TEST(ClientReplayRun, AReplayedTraceIsTakenInAgainByTheGameScreen) {
    ludo::testing::TempFolder folder;
    const auto input = folder.Path() / "in.jsonl";
    const auto output = folder.Path() / "out.jsonl";
    std::ofstream(input) << GameTrace(4);
    ludo::ChildProcess client({.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                               .args = {"--headless", "--replay", input.string(), "--trace", output.string(),
                                        "--exit-after", "3", "--data-dir", (folder.Path() / "data").string()},
                               .input = "/dev/null",
                               .errors = folder.Path() / "errors.txt",
                               .environment = {"SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(client.Started());
    ASSERT_EQ(client.Wait(std::chrono::seconds(60)), 0);
    std::ifstream trace(output);
    int messages = 0;
    for (std::string line; std::getline(trace, line);) {
        messages += line.find(R"("kind":"message")") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(messages, 4);
}

// A run that plays by itself fails when --exit-after cuts it off before its game's result, and says so.
TEST(ClientAutoplayRun, ARunCutOffBeforeTheResultSaysSoAndFails) {
    const struct {
        std::size_t messages;
        std::vector<std::string> more;
        int code;
        const char* said;
    } cases[] = {
        {4, {"--exit-after", "3"}, 3, "the game had no result when --exit-after ended the run after 3 s"},
        {100, {"--exit-after", "60", "--progress"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages);
        ludo::testing::TempFolder folder;
        const auto input = folder.Path() / "in.jsonl";
        const auto errors = folder.Path() / "errors.txt";
        std::ofstream(input) << GameTrace(c.messages);
        std::vector<std::string> args = {"--headless",   "--autoplay", "--replay",
                                         input.string(), "--data-dir", (folder.Path() / "data").string()};
        args.insert(args.end(), c.more.begin(), c.more.end());
        ludo::ChildProcess client({.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                                   .args = args,
                                   .input = "/dev/null",
                                   .errors = errors,
                                   .environment = {"SDL_AUDIODRIVER=dummy"}});
        ASSERT_TRUE(client.Started());
        EXPECT_EQ(client.Wait(std::chrono::seconds(90)), c.code);
        const std::string said = ludo::testing::FileText::Read(errors);
        if (*c.said == '\0') {
            EXPECT_EQ(said.find("no result"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
}

// The program itself with --tournament: the lobby opens on the game screen without a broker, and a
// record it cannot show is said so on standard error while the run goes on.
TEST(ClientTournamentRun, TheTournamentFileOpensTheLobbyOrSaysWhyNot) {
    const struct {
        const char* record;
        const char* said;
    } cases[] = {
        {R"({"responsePacket":{"tournamentDetail":{"tournamentId":"T-7","rounds":[]}}})", ""},
        {R"({"action":"DiceTurn"})", "the tournament record cannot be shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        ludo::testing::TempFolder folder;
        const auto record = folder.Path() / "tournament.json";
        const auto shot = folder.Path() / "shot.png";
        const auto errors = folder.Path() / "errors.txt";
        std::ofstream(record) << c.record;
        ludo::ChildProcess client(
            {.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
             .args = {"--headless", "--tournament", record.string(), "--exit-after", "2", "--screenshot",
                      shot.string(), "--data-dir", (folder.Path() / "data").string()},
             .input = "/dev/null",
             .errors = errors,
             .environment = {"SDL_AUDIODRIVER=dummy"}});
        ASSERT_TRUE(client.Started());
        ASSERT_EQ(client.Wait(std::chrono::seconds(60)), 0);
        EXPECT_TRUE(std::filesystem::exists(shot));
        std::ifstream in(errors);
        std::stringstream said;
        said << in.rdbuf();
        if (*c.said == '\0') {
            EXPECT_EQ(said.str().find("cannot be shown"), std::string::npos) << said.str();
        } else {
            EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        }
    }
}

}  // namespace
