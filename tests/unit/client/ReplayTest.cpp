/*
 * Tests the replay of a recorded game at three levels. ReplaySession is checked alone, on a clock
 * the test passes in; then under the real game screen, where the fixture pumps the session and
 * steps the loop by turns; and at last in the built client, run as a child process on trace files
 * the tests write. GameTrace makes those files from one recorded game. The runs of the program are
 * judged by their exit code, their trace and their standard error, and those with --control are
 * also steered by commands.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameManager.h"
#include "board/Chair.h"
#include "client/ReplaySession.h"
#include "client/TournamentLaunch.h"
#include "platform/engine/TextLabel.h"
#include "protocol/HandHistory.h"
#include "scenes/AppRoot.h"
#include "scenes/GamePlayScene.h"
#include "screens/TournamentPlayerJoining.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FairDiceGame.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"
#include "tests/support/TempFolder.h"
#include "wire/CompressAndDecomperassion.h"

namespace {

// Each line of the recording is the JSON body of one message, and blank lines are skipped. The
// file is found through the source folder, so the tests do not depend on the directory they are
// run from.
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
    // The trace ends at whichever comes first, the end of the recording or the number asked for.
    for (std::size_t i = 0; i < game.size() && i < messages; ++i) {
        char t[32];
        // Three fixed decimals keep the times even: the message with index 2 is stamped 2.700.
        std::snprintf(t, sizeof t, "%.3f", 2.5 + 0.1 * static_cast<double>(i));
        trace += std::string(R"({"t":)") + t + R"(,"kind":"message","body":)" + game[i] + "}\n";
        if (i == 0) {
            // The dump stands between two messages, so a reader that took it for one would count
            // too many.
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
    // Times are counted from the first message, not from the start of the trace: 2.5 becomes 0 and
    // 2.7 becomes 0.2. The last is compared with a tolerance, as a difference of two decimals is
    // not exact in binary.
    EXPECT_DOUBLE_EQ(replay->Messages()[0].at, 0);
    EXPECT_NEAR(replay->Messages()[2].at, 0.2, 1e-9);
    EXPECT_EQ(replay->Messages()[0].json.find(R"("action":"TableDetail")") != std::string::npos, true);

    rapidjson::Document launch;
    // The launch record is drawn from the TableDetail request in the trace, which names both the
    // player and the table.
    launch.Parse(replay->LaunchJson().c_str());
    ASSERT_TRUE(launch.IsObject());
    EXPECT_STREQ(launch["tableId"].GetString(), "table-1");
    EXPECT_STREQ(launch["playerId"].GetString(), "p-me");

    // A trace without any message is refused, be it empty or made of other lines. In the last case
    // the first line is a valid message, and the error must still name the line that is not JSON,
    // counted from 1.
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
    // The session hands over compressed bytes, so the callback unpacks them before the text can be
    // compared with the trace.
    replay->SetMessageCallback([&](std::vector<std::uint8_t> body, std::string key) {
        delivered.push_back(CompressAndDecomperassion::Decompress(body).text);
        keys.push_back(key);
    });
    replay->SetTableRoutingKey("table-1");
    // The time given here is well past every message, so only the missing subscription can hold
    // them back. It must not start the clock either, as the steps below show.
    replay->Pump(5);
    EXPECT_TRUE(delivered.empty()) << "nothing before the screen has subscribed";
    bool subscribed = false;
    // The answer comes within the call itself; the flag is checked right after it with no pump in
    // between.
    replay->SubscribeQueue([&](bool ok, const std::string&) { subscribed = ok; });
    EXPECT_TRUE(subscribed);
    // The first pump after the subscription sets the zero point, here 10. The messages are then
    // due at 10, 10.1 and 10.2, and the later pumps at 10.15 and 10.25 fall between those times,
    // so rounding cannot change the counts.
    replay->Pump(10);
    EXPECT_EQ(delivered.size(), 1u);
    replay->Pump(10.15);
    EXPECT_EQ(delivered.size(), 2u);
    replay->Pump(10.25);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_TRUE(replay->Finished());
    EXPECT_EQ(delivered[2], replay->Messages()[2].json);
    // The key is made from the table key that was set before the subscription.
    EXPECT_EQ(keys[0], "BroadCast_Public_table-1");
}

// The game screen against a replay, on the manual clock: the recorded table appears on the board with no
// broker, and the tournament launch opens the lobby of the same screen.
class ReplaySceneTest : public ludo::testing::EngineTest {
  protected:
    // The screen and the fixture share one session: the screen subscribes to it and Run feeds it.
    // The scene is registered with these options before the launch, so that the game screen is
    // built around the replay.
    void Open(const std::string& trace) {
        std::string error;
        replay = ReplaySession::FromTrace(trace, error);
        ASSERT_TRUE(replay) << error;
        GamePlayScene::Options options;
        options.session = replay;
        // The probe goes to the local machine, so the test does not depend on a network.
        options.probeAddress = "http://127.0.0.1:9/generate_204";
        GamePlayScene::Register(loop.Scenes(), options);
        AppRoot::Settings settings;
        settings.launchJson = replay->LaunchJson();
        ASSERT_TRUE(AppRoot::Launch(loop, settings, error)) << error;
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kStep) {
            // The session takes its time from the loop's game time, so messages and frames move on
            // one clock. Pumping before the step lets a message that is due be seen by that same
            // frame. The pumps made before the screen has subscribed deliver nothing.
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
    // The chair sits somewhere below the canvas, and the path used next begins at the top of the
    // tree, so the search climbs until there is no parent left.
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
    // False means "not yet", and the same launch can be tried again later, as happens below after
    // a few frames.
    EXPECT_FALSE(launch.TryOpen(loop, error)) << "no game screen yet";
    Run(0.2);
    ASSERT_TRUE(launch.TryOpen(loop, error));
    EXPECT_TRUE(error.empty()) << error;
    auto* lobby = loop.FindObjectOfType<TournamentPlayerJoining>();
    ASSERT_NE(lobby, nullptr) << "shown";

    TournamentLaunch broken("not a record");
    // A record that cannot be read returns true as well: the attempt is over and trying again
    // would not help. The caller tells failure from success by the error text, not by the result.
    ASSERT_TRUE(broken.TryOpen(loop, error));
    EXPECT_FALSE(error.empty());
}

// The program itself: a replay run reaches no broker, and its own trace holds the replayed messages.
TEST(ClientReplayRun, AReplayedTraceIsTakenInAgainByTheGameScreen) {
    ludo::testing::TempFolder folder;
    const auto input = folder.Path() / "in.jsonl";
    const auto output = folder.Path() / "out.jsonl";
    // The input also holds scene, request and dump lines, and only its four messages may come back
    // as messages. The last is due 0.3 s after the first, well inside the 3 s of the run.
    std::ofstream(input) << GameTrace(4);
    ludo::ChildProcess client({.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                               .args = {"--headless", "--replay", input.string(), "--trace", output.string(),
                                        "--exit-after", "3", "--data-dir", (folder.Path() / "data").string()},
                               .input = "/dev/null",
                               .errors = folder.Path() / "errors.txt",
                               .environment = {"SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(client.Started());
    // The exit code must be 0: without --autoplay, reaching --exit-after is a normal end.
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
    // Four messages stop short of the result, so the run ends with code 3 and the sentence on
    // standard error. With 100 asked for, the trace holds the game up to its result, and the run
    // succeeds. An empty text here means that the complaint must be absent.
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
        // The wait is longer than the longest --exit-after of the cases, 60 s, so the client's own
        // limit is reached before the test gives up.
        EXPECT_EQ(client.Wait(std::chrono::seconds(90)), c.code);
        const std::string said = ludo::testing::FileText::Read(errors);
        if (*c.said == '\0') {
            EXPECT_EQ(said.find("no result"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
}

// Whether a dump line shows the object at `path` (below the scene) active with the text `text`.
bool DumpShows(const std::string& dump, const std::string& path, const std::string& text) {
    // The slash in front makes the path begin at a whole name, and the quote behind makes it end
    // there. Because "active":true has to follow at once, a hidden object counts as not shown.
    const std::string opening = "/" + path + "\",\"active\":true";
    const auto at = dump.find(opening);
    if (at == std::string::npos) {
        return false;
    }
    // The search for the text stops at the object's closing brace, so a later object with the same
    // text cannot match. The text is compared as it stands in the JSON, so one with quotes or
    // backslashes would have to be passed in escaped.
    const std::string object = dump.substr(at, dump.find('}', at) - at);
    return object.find("\"text\":\"" + text + "\"") != std::string::npos;
}

// A game of the hand history replays with --replay as a trace does: the board plays it to its result,
// where the dice are checked again from what the file holds, so a stored game with one roll changed
// shows the warning. A replay keeps no game of its own.
TEST(ClientReplayRun, AStoredGameReplaysToItsResultAndOneWithAnAlteredRollShowsTheWarning) {
    using namespace std::chrono_literals;
    const ludo::testing::FairDiceGame game(std::string(LUDO_SOURCE_DIR) +
                                           "/tests/unit/scenes/data/pool_game.jsonl");
    // A roll number of 0 leaves the game as it was played; 2 changes a roll, so that the same
    // check has to fail.
    const struct {
        int alteredRoll;
        const char* caption;
    } cases[] = {{0, "Dice verified"}, {2, "Dice check failed"}};
    for (const auto& c : cases) {
        ludo::testing::TempFolder folder;
        // This history is the test's own and lies beside the client's data folder, not in it, so
        // whatever the client might store can be told apart at the end.
        HandHistory history(folder.Path() / "history");
        HandHistory::Game stored;
        stored.playerId = "p-me";
        stored.endedAt = 1700000001110;
        ASSERT_TRUE(
            history.Store(stored, ludo::testing::FairDiceGame::Trace(game.Messages(c.alteredRoll), 0.4)));
        const auto output = folder.Path() / "out.jsonl";
        ludo::ChildProcess::Options options;
        options.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client";
        options.args = {"--headless",
                        "--replay",
                        history.FileOf(stored.id).string(),
                        "--trace",
                        output.string(),
                        "--control",
                        "--exit-after",
                        "120",
                        "--data-dir",
                        (folder.Path() / "data").string()};
        options.errors = folder.Path() / "errors.txt";
        options.environment = {"SDL_AUDIODRIVER=dummy"};
        ludo::ChildProcess client(options);
        ASSERT_TRUE(client.Started());
        ludo::testing::TraceReader trace(output);
        // The result message in the trace shows only that it has arrived. The badge takes longer
        // to appear, so it is polled for below.
        ASSERT_TRUE(trace.WaitFor(
            [](const std::string& l) { return ludo::testing::TraceReader::ActionOf(l) == "Result"; }, 60s));
        bool shown = false;
        for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
            // Each dump command is followed by a wait for its one line, so a look is never taken
            // at an older picture of the screen. With 40 tries and 250 ms between them, the pauses
            // come to 10 s at the most.
            ASSERT_TRUE(client.Write("dump\n"));
            auto dump = trace.WaitFor(
                [](const std::string& l) { return ludo::testing::TraceReader::KindOf(l) == "dump"; }, 10s);
            ASSERT_TRUE(dump);
            shown = DumpShows(*dump, "result_Obj/diceBadge/caption", c.caption);
            if (!shown) {
                std::this_thread::sleep_for(250ms);
            }
        }
        EXPECT_TRUE(shown) << c.caption;
        ASSERT_TRUE(client.Write("quit\n"));
        EXPECT_EQ(client.Wait(60s), 0);
        // The client's own history is opened after it has ended, and must be empty although a
        // whole game with a result was shown.
        EXPECT_TRUE(HandHistory(folder.Path() / "data" / "history").List().empty());
    }
}

// The program with the launch record of the game it replays, for a table and for a pool: the replay's
// first connect is no connection coming back, so the screen neither asks the REST server whether the
// pool still holds the player (and leaves for the lobby when nobody answers) nor asks the table again;
// every message is shown in the game scene.
TEST(ClientReplayRun, AReplayWithItsLaunchRecordPlaysToTheEnd) {
    const std::string trace = GameTrace();
    // The count is taken from the recording itself, while GameTrace stops at 100 messages by
    // default, so the two agree only as long as the recording is no longer than that.
    const std::size_t messages = RecordedGame().size();
    // The first record names a table; the second leaves the table empty and names a template,
    // which makes it a launch into a pool.
    for (
        const char* launchJson :
        {R"({"tableId":"table-1","playerId":"p-me","secretKey":"s-1","gameType":"Turn"})",
         R"({"tableId":"","templateId":"classic-4","playerId":"p-me","secretKey":"s-1","gameType":"Turn"})"}) {
        SCOPED_TRACE(launchJson);
        ludo::testing::TempFolder folder;
        const auto input = folder.Path() / "in.jsonl";
        const auto launch = folder.Path() / "launch.json";
        const auto output = folder.Path() / "out.jsonl";
        std::ofstream(input) << trace;
        std::ofstream(launch) << launchJson;
        ludo::ChildProcess client(
            {.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
             .args = {"--headless", "--replay", input.string(), "--launch", launch.string(), "--trace",
                      output.string(), "--exit-after", "3", "--data-dir", (folder.Path() / "data").string()},
             .input = "/dev/null",
             .errors = folder.Path() / "errors.txt",
             .environment = {"SDL_AUDIODRIVER=dummy"}});
        ASSERT_TRUE(client.Started());
        ASSERT_EQ(client.Wait(std::chrono::seconds(60)), 0);
        std::ifstream in(output);
        std::size_t replayed = 0;
        int tableDetails = 0;
        for (std::string line; std::getline(in, line);) {
            replayed += line.find(R"("kind":"message")") != std::string::npos ? 1 : 0;
            // The kind has to be checked as well as the action, because the recorded answers carry
            // the action TableDetail too. The comparison adds 1 or 0.
            tableDetails += line.find(R"("kind":"request")") != std::string::npos &&
                            line.find(R"("action":"TableDetail")") != std::string::npos;
            // No scene may be unloaded during the run, as leaving the game for the lobby would do.
            EXPECT_EQ(line.find(R"("event":"unloaded")"), std::string::npos) << line;
            EXPECT_EQ(line.find("amIStillMatching"), std::string::npos) << line;
        }
        EXPECT_EQ(replayed, messages);
        EXPECT_LE(tableDetails, 1) << "the table is asked for once, at the start";
    }
}

// The program on a pool's matchmaking screen: each box that waits for a player turns its searching ring
// and passes faces across it, as two dumps a moment apart show.
TEST(ClientReplayRun, TheBoxesThatWaitForAPlayerShowTheSearchingAnimation) {
    ludo::testing::TempFolder folder;
    const auto input = folder.Path() / "in.jsonl";
    const auto launch = folder.Path() / "launch.json";
    const auto output = folder.Path() / "out.jsonl";
    // The message says that one player of four has joined, so Box3 is still waiting and stays so,
    // since nothing follows in the trace.
    std::ofstream(input)
        << R"({"t":0.1,"kind":"message","body":{"errorCode":0,"success":true,"timeStamp":900,)"
           R"("action":"JoinTemplatePool","responsePacket":{"poolPlayerCount":1,"template":{"playerCount":4,)"
           R"("betAmount":250,"feeAmount":25}}}})"
           "\n";
    std::ofstream(launch) << R"({"tableId":"","templateId":"classic-4","playerId":"p-me","secretKey":"s-1"})";
    ludo::ChildProcess client({.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
                               .args = {"--headless", "--control", "--replay", input.string(), "--launch",
                                        launch.string(), "--trace", output.string(), "--exit-after", "60",
                                        "--data-dir", (folder.Path() / "data").string()},
                               .input = {},
                               .errors = folder.Path() / "errors.txt",
                               .environment = {"SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(client.Started());
    ludo::testing::TraceReader trace(output);
    // A dump is worth asking for only after the message has reached the screen.
    ASSERT_TRUE(
        trace.WaitFor([](const std::string& l) { return l.find("JoinTemplatePool") != std::string::npos; },
                      std::chrono::seconds(30)));
    const std::string ring =
        R"("path":"GamePlayScene/Canvas/PlayerJoining/boxs/Box3/Animation_Obj/anim_Transform")";
    // The ring's rotation in the next dump that shows the box waiting, and whether a face is on its way
    // across the ring then.
    const auto look = [&](double& rotation, bool& face) {
        // The box may not be shown yet in the first dumps, so up to 50 are asked for, 100 ms
        // apart. The function gives up at once when a dump does not come within 10 s. Both results
        // are written only when it returns true.
        for (int attempt = 0; attempt < 50; ++attempt) {
            client.Write("dump\n");
            auto dump = trace.WaitFor(
                [](const std::string& l) { return ludo::testing::TraceReader::KindOf(l) == "dump"; },
                std::chrono::seconds(10));
            if (!dump) {
                return false;
            }
            const auto at = dump->find(ring + R"(,"active":true)");
            if (at != std::string::npos) {
                const auto end = dump->find('}', at);
                const auto turned = dump->find(R"("rotation":)", at);
                // The search for the rotation could run on into a later object, so a find behind
                // the closing brace counts as none, and the angle is then 0. The 11 is the length
                // of "rotation": with its quotes and colon; std::stod stops by itself at the end
                // of the number.
                rotation = turned < end ? std::stod(dump->substr(turned + 11)) : 0;
                face = dump->find(R"(Box3/Animation_Obj/Content/avatarTemplate/img","active":true)") !=
                       std::string::npos;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    double first = 0;
    double second = 0;
    bool face = false;
    ASSERT_TRUE(look(first, face)) << "the box waits with its animation shown";
    // The ring needs time to turn between the two looks, or both would read the same angle.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(look(second, face));
    EXPECT_NE(first, second) << "the ring turns";
    // The second look has overwritten the flag, so this speaks of the later dump.
    EXPECT_TRUE(face);
    client.Write("quit\n");
    EXPECT_EQ(client.Wait(std::chrono::seconds(30)), 0);
}

// The program itself with --tournament: the lobby opens on the game screen without a broker, and a
// record it cannot show is said so on standard error while the run goes on.
TEST(ClientTournamentRun, TheTournamentFileOpensTheLobbyOrSaysWhyNot) {
    // The second record is valid JSON without the tournament's details, so it is the content that
    // is refused and not the syntax.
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
        // Both cases must end with 0: a record that cannot be shown is reported but does not fail
        // the run.
        ASSERT_EQ(client.Wait(std::chrono::seconds(60)), 0);
        // The picture proves that the client went on to draw, also after the refused record.
        EXPECT_TRUE(std::filesystem::exists(shot));
        std::ifstream in(errors);
        std::stringstream said;
        // If the file is empty, this insertion sets the stream's fail bit, but str() still gives
        // the empty string the check needs.
        said << in.rdbuf();
        if (*c.said == '\0') {
            EXPECT_EQ(said.str().find("cannot be shown"), std::string::npos) << said.str();
        } else {
            EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        }
    }
}

// The program itself with --control: a picture asked for is on the disk when the run ends, and one that
// cannot be written is said so on standard error.
TEST(ClientControlRun, ScreenshotsAskedForAreWrittenOrSaidWhyNot) {
    ludo::testing::TempFolder folder;
    const auto shot = folder.Path() / "shot.png";
    // The folder "missing" is not created, so the picture cannot be written there.
    const auto unwritable = folder.Path() / "missing" / "shot.png";
    const auto commands = folder.Path() / "commands.txt";
    const auto errors = folder.Path() / "errors.txt";
    // All the commands are there from the start, and quit follows the screenshots directly, so the
    // client has to finish the pictures asked for before it ends.
    std::ofstream(commands) << "screenshot " << shot.string() << "\nscreenshot " << unwritable.string()
                            << "\nquit\n";
    ludo::ChildProcess client(
        {.program = std::string(LUDO_BINARY_DIR) + "/client/ludo-client",
         .args = {"--headless", "--control", "--tournament", "/dev/null", "--exit-after", "20", "--data-dir",
                  (folder.Path() / "data").string()},
         .input = commands,
         .errors = errors,
         .environment = {"SDL_AUDIODRIVER=dummy"}});
    ASSERT_TRUE(client.Started());
    ASSERT_EQ(client.Wait(std::chrono::seconds(60)), 0);
    // A picture of more than 1000 bytes is not just an empty or barely begun file. If it does not
    // exist, file_size throws, and the test fails on that.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    std::ifstream in(errors);
    std::stringstream said;
    said << in.rdbuf();
    // The message has to name the path, so that it is clear which of the two pictures failed.
    EXPECT_NE(said.str().find("screenshot: cannot write " + unwritable.string()), std::string::npos)
        << said.str();
}

}  // namespace
