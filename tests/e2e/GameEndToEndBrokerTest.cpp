#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

// Short tables of every mode for two players, a four-seat table and one whose turns run out fast. The
// server's timers run `kSpeed` times faster; the client keeps its own pace.
constexpr double kSpeed = 4;
const char* const kTemplates = R"({"templates": [
  {"templateId": "turns-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 40},
  {"templateId": "time-2", "limit": "TimeLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 60, "turnTime": 40},
  {"templateId": "strategy-2", "limit": "StrategyMode", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 40},
  {"templateId": "classic-2", "limit": "NoLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 0, "turnTime": 40},
  {"templateId": "turns-4", "limit": "TurnLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30], "limitValue": 1, "turnTime": 40},
  {"templateId": "idle-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 20, "turnTime": 8}]})";

bool IsMessage(const std::string& line, const std::string& action) {
    return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == action;
}

std::string Member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const auto at = json.find(key);
    if (at == std::string::npos)
        return {};
    const auto end = json.find('"', at + key.size());
    return json.substr(at + key.size(), end - at - key.size());
}

class GameEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stack_ = std::make_unique<GameStack>(::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                             kTemplates, kSpeed);
        ASSERT_TRUE(stack_->Error().empty()) << stack_->Error();
    }

    // The client's log and trace never carry the player's credentials.
    void ExpectNoSecrets(const GameStack::Launch& launch, const std::string& tag) {
        const std::string written =
            FileText::Read(stack_->TracePath(tag)) + FileText::Read(stack_->ClientLog(tag));
        for (const char* name : {"accessToken", "secretKey"}) {
            const std::string secret = Member(launch.launchJson, name);
            ASSERT_FALSE(secret.empty()) << name;
            EXPECT_EQ(written.find(secret), std::string::npos) << name << " appears in the client's output";
        }
        EXPECT_EQ(written.find("\"password\":\"guest\""), std::string::npos);
    }

    std::string Diagnostics(const std::string& tag) {
        return "\n--- client log:\n" + FileText::Read(stack_->ClientLog(tag)).substr(0, 4000) +
               "\n--- server log tail:\n" + [&] {
                   std::string log = stack_->ServerLog();
                   return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
               }();
    }

    // Dumps the client's board until it shows the server's tokens. A token on its way, or a move the
    // server announced that the board has yet to make, differs until the board is still again.
    GameStack::BoardVerdict WaitForBoard(ChildProcess& client, TraceReader& trace,
                                         const GameStack::Launch& launch, const std::string& tag) {
        GameStack::BoardVerdict verdict;
        for (int attempt = 0; attempt < 40 && !verdict.matches; ++attempt) {
            client.Write("dump\n");
            if (!trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s)) {
                verdict.text = "no dump";
                break;
            }
            verdict = stack_->CheckBoard(launch, tag);
            if (!verdict.matches) {
                // Until the client writes its next line: a message, a request, or half a second.
                trace.WaitFor([](const std::string&) { return true; }, 500ms);
            }
        }
        return verdict;
    }

    std::unique_ptr<GameStack> stack_;
};

class EveryModeTest : public GameEndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryModeTest, AGameAgainstABotRunsToItsResultAndTheResultScreenShowsIt) {
    auto launch = stack_->NewLaunch(GetParam(), "Tester");
    ASSERT_TRUE(launch);
    // A classic game runs until one player has all four tokens home: some minutes even with fast bots.
    auto client = stack_->StartClient(*launch, "client", {"--autoplay", "--control", "--exit-after", "1200"});
    TraceReader trace(stack_->TracePath("client"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "GameStart"); }, 90s))
        << Diagnostics("client");
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "TokenPlayed"); }, 90s))
        << Diagnostics("client");
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 900s))
        << Diagnostics("client");
    // The result screen comes a moment after the last move; a dump shows it.
    bool shown = false;
    for (int i = 0; i < 40 && !shown; ++i) {
        client->Write("dump\n");
        auto dump = trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s);
        ASSERT_TRUE(dump);
        shown = dump->find("\"result_Obj\",\"active\":true") != std::string::npos ||
                dump->find("/result_Obj\",\"active\":true") != std::string::npos;
        if (!shown)
            std::this_thread::sleep_for(250ms);
    }
    EXPECT_TRUE(shown) << "no result screen after the result";
    const GameStack::BoardVerdict board = WaitForBoard(*client, trace, *launch, "client");
    EXPECT_TRUE(board.matches) << board.text;
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(60s), 0) << Diagnostics("client");
    ExpectNoSecrets(*launch, "client");
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryModeTest,
                         ::testing::Values("turns-2", "time-2", "strategy-2", "classic-2"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(GameEndToEndTest, AFourSeatPoolFillsWithBotsAndStarts) {
    auto launch = stack_->NewLaunch("turns-4", "Tester");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--autoplay", "--exit-after", "300"});
    TraceReader trace(stack_->TracePath("client"));
    auto start = trace.WaitFor([](const std::string& l) { return IsMessage(l, "GameStart"); }, 120s);
    ASSERT_TRUE(start) << Diagnostics("client");
    // Four seated chairs: none of them still "None".
    int seated = 0;
    for (std::size_t at = start->find("\"playerStatus\":\""); at != std::string::npos;
         at = start->find("\"playerStatus\":\"", at + 1)) {
        seated += start->compare(at + 16, 5, "None\"") != 0;
    }
    EXPECT_EQ(seated, 4) << *start;
    client->Signal(SIGTERM);
    client->Wait(30s);
}

TEST_F(GameEndToEndTest, APlayerWhoStopsTappingIsPlayedForLosesHisLivesAndIsKnockedOut) {
    auto launch = stack_->NewLaunch("idle-2", "Sleeper");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--exit-after", "300"});
    TraceReader trace(stack_->TracePath("client"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "GameStart"); }, 120s))
        << Diagnostics("client");
    // The knock-out notice names the chair that left; the table then shows it knocked out.
    auto out = trace.WaitFor(
        [](const std::string& l) {
            return IsMessage(l, "InfoMessage") && l.find("\"whoLeftGameChairId\":-1") == std::string::npos;
        },
        240s);
    ASSERT_TRUE(out) << Diagnostics("client");
    EXPECT_THAT(*out, ::testing::HasSubstr("\"autoPlayCount\":3"));
    // Nothing the idle player did was sent: every move was the server's.
    for (const auto& line : trace.All()) {
        if (TraceReader::KindOf(line) == "request") {
            EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("\"action\":\"PlayToken\""))) << line;
        }
    }
    client->Signal(SIGTERM);
    client->Wait(30s);
    ExpectNoSecrets(*launch, "client");
}

TEST_F(GameEndToEndTest, ABrokerRestartInTheMiddleOfAGameIsSurvivedAndTheGameGoesOnToItsResult) {
    auto launch = stack_->NewLaunch("turns-2", "Tester");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--autoplay", "--control", "--exit-after", "400"});
    TraceReader trace(stack_->TracePath("client"));
    int moves = 0;
    ASSERT_TRUE(trace.WaitFor(
        [&](const std::string& l) { return IsMessage(l, "TokenPlayed") && ++moves == 2; }, 180s))
        << Diagnostics("client");
    ASSERT_TRUE(stack_->Node().StopNode());
    ASSERT_TRUE(stack_->Node().ResumeNode());
    // Back on the broker, the client asks for the table detail and takes the board from it.
    auto asked = trace.WaitFor(
        [&](const std::string& l) {
            return TraceReader::KindOf(l) == "request" &&
                   l.find("\"action\":\"TableDetail\"") != std::string::npos;
        },
        120s);
    ASSERT_TRUE(asked) << Diagnostics("client");
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "TableDetail"); }, 60s))
        << Diagnostics("client");
    const GameStack::BoardVerdict resumed = WaitForBoard(*client, trace, *launch, "client");
    EXPECT_TRUE(resumed.matches) << resumed.text;
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 300s))
        << Diagnostics("client");
    const GameStack::BoardVerdict last = WaitForBoard(*client, trace, *launch, "client");
    EXPECT_TRUE(last.matches) << last.text;
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(60s), 0) << Diagnostics("client");
    ExpectNoSecrets(*launch, "client");
}

// The device's network reported gone in the middle of a game: the connection watchdog covers the board
// with the network popup and the loader, and takes them away when the network is back; the popup going
// is the game screen's sign to ask for the table again.
TEST_F(GameEndToEndTest, ANetworkReportedGoneShowsThePopupAndTheLoaderUntilItIsBack) {
    auto launch = stack_->NewLaunch("turns-2", "Tester");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--control", "--exit-after", "120"});
    TraceReader trace(stack_->TracePath("client"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "TableDetail"); }, 60s))
        << Diagnostics("client");
    const auto shown = [](const std::string& dump, const char* name) {
        return dump.find(std::string("\"path\":\"DontDestroyOnLoad/GameManager/") + name +
                         "\",\"active\":true") != std::string::npos;
    };
    // Dumps until the popup and the loader are both shown or both gone; the watchdog looks every 3 s.
    const auto waitForOverlays = [&](bool visible) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            client->Write("dump\n");
            auto dump =
                trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s);
            if (!dump) {
                return false;
            }
            if (shown(*dump, "network_Obj") == visible && shown(*dump, "Loader_Obj") == visible) {
                return true;
            }
            std::this_thread::sleep_for(250ms);
        }
        return false;
    };
    client->Write("network off\n");
    ASSERT_TRUE(waitForOverlays(true)) << Diagnostics("client");
    client->Write("network on\n");
    ASSERT_TRUE(waitForOverlays(false)) << Diagnostics("client");
    EXPECT_TRUE(trace.WaitFor(
        [](const std::string& l) {
            return TraceReader::KindOf(l) == "request" &&
                   l.find("\"action\":\"TableDetail\"") != std::string::npos;
        },
        10s))
        << "the table is asked for once the popup has gone" << Diagnostics("client");
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(60s), 0) << Diagnostics("client");
}

TEST_F(GameEndToEndTest, TheSettingsPanelStoresASwitchOnTheServer) {
    auto launch = stack_->NewLaunch("turns-2", "Tester");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--control", "--exit-after", "120"});
    TraceReader trace(stack_->TracePath("client"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "TableDetail"); }, 60s))
        << Diagnostics("client");
    auto tapped = [&](const std::string& path) {
        client->Write("tap " + path + "\n");
        auto tap = trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "tap"; }, 10s);
        return tap && tap->find("\"ok\":true") != std::string::npos;
    };
    ASSERT_TRUE(tapped("Setting_Btn"));
    ASSERT_TRUE(tapped("setting_Panel_Obj/box/soundTG"));
    auto post = trace.WaitFor(
        [](const std::string& l) {
            return TraceReader::KindOf(l) == "http" && l.find("\"method\":\"POST\"") != std::string::npos &&
                   l.find("/api/v2/updateSetting") != std::string::npos;
        },
        30s);
    ASSERT_TRUE(post) << Diagnostics("client");
    // The server answers 200 only for a body it could read and a token of one of its players.
    EXPECT_THAT(*post, ::testing::HasSubstr("\"status\":200"));
    client->Write("quit\n");
    EXPECT_EQ(client->Wait(60s), 0) << Diagnostics("client");
    ExpectNoSecrets(*launch, "client");
}

}  // namespace
}  // namespace ludo::testing
