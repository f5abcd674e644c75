#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/support/FileText.h"
#include "tests/support/GameStack.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

// Short tables for two, four times faster than real time: a turn of 40 game seconds is 10 real ones on
// the wire, and one of 12 the shortest a server gives, 3.
const char* const kTemplates = R"({"templates": [
  {"templateId": "turns-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 3, "turnTime": 40},
  {"templateId": "quick-2", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 2, "turnTime": 12}]})";

bool IsMessage(const std::string& line, const std::string& action) {
    return TraceReader::KindOf(line) == "message" && TraceReader::ActionOf(line) == action;
}

struct Wallet {
    bool ok = false;
    double balance = 0;
    // The history's kinds, the newest first, with their amounts and tables.
    std::vector<std::string> kinds;
    std::vector<double> amounts;
    std::vector<std::string> tables;
};

// The wallet as the lobby reads it.
class WalletEndToEndTest : public ::testing::Test {
  protected:
    // A stack whose server keeps its users in a --data folder of the test's, as an operator runs it.
    void Start(std::vector<std::string> serverArgs) {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const auto store = std::filesystem::path(::testing::TempDir()) /
                           ("ludo-e2e-" + name + "-store-" + std::to_string(getpid()));
        std::filesystem::remove_all(store);
        store_ = store;
        serverArgs.insert(serverArgs.end(), {"--data", store.string()});
        stack_ = std::make_unique<GameStack>(name, kTemplates, 4, 1, serverArgs);
        ASSERT_TRUE(stack_->Error().empty()) << stack_->Error();
    }

    HttpResponse Call(HttpMethod method, const std::string& path, const std::string& body,
                      const std::string& token = {}) {
        HttpRequest request;
        request.method = method;
        request.url = stack_->Http() + path;
        request.body = body;
        request.contentType = "application/json";
        if (!token.empty()) {
            request.headers = {{"Authorization", token}};
        }
        request.timeout = 10s;
        return HttpClient::SendBlocking(request);
    }

    // The id and the access token of the user of `name`, as the lobby's sign-in gets them.
    std::pair<std::string, std::string> SignIn(const std::string& name) {
        HttpResponse answer = Call(HttpMethod::Post, "/dev/signin", R"({"name": ")" + name + "\"}");
        rapidjson::Document body;
        if (!answer.Ok() || body.Parse(answer.body.c_str()).HasParseError() || !body.HasMember("user")) {
            ADD_FAILURE() << answer.status << " " << answer.body;
            return {};
        }
        const auto& user = body["user"];
        return {user["playerId"].GetString(), user["authToken"]["accessToken"].GetString()};
    }

    Wallet WalletOf(const std::string& token) {
        Wallet wallet;
        HttpResponse answer = Call(HttpMethod::Get, "/api/v2/wallet/history", {}, token);
        rapidjson::Document body;
        if (!answer.Ok() || body.Parse(answer.body.c_str()).HasParseError() ||
            !body.HasMember("responsePacket")) {
            ADD_FAILURE() << answer.status << " " << answer.body;
            return wallet;
        }
        const auto& packet = body["responsePacket"];
        wallet.ok = true;
        wallet.balance = packet["balance"].GetDouble();
        for (const auto& line : packet["history"].GetArray()) {
            wallet.kinds.push_back(line["kind"].GetString());
            wallet.amounts.push_back(line["amount"].GetDouble());
            wallet.tables.push_back(line["tableId"].GetString());
        }
        return wallet;
    }

    // What the player of `launch` won at the table of the "Result" line.
    static double WonIn(const std::string& result, const GameStack::Launch& launch) {
        rapidjson::Document line;
        line.Parse(result.c_str());
        rapidjson::Document record;
        record.Parse(launch.launchJson.c_str());
        const std::string me = record["playerId"].GetString();
        for (const auto& entry :
             line["body"]["responsePacket"]["tableModel"]["winnerPlayerList"].GetArray()) {
            if (me == entry["playerId"].GetString()) {
                return entry["winningAmount"].GetDouble();
            }
        }
        ADD_FAILURE() << "no line for the player in " << result.substr(0, 400);
        return 0;
    }

    std::string Diagnostics(const std::string& tag) {
        std::string log = stack_->ServerLog();
        return "\n--- client log:\n" + FileText::Read(stack_->ClientLog(tag)).substr(0, 3000) +
               "\n--- server log tail:\n" + (log.size() > 3000 ? log.substr(log.size() - 3000) : log);
    }

    // The server's store goes with a passing test, as the stack's folder does.
    void TearDown() override {
        stack_.reset();
        if (!store_.empty() && !HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(store_, ignored);
        }
    }

    std::unique_ptr<GameStack> stack_;
    std::filesystem::path store_;
};

TEST_F(WalletEndToEndTest, ANamesWalletPaysTablesSurvivesRestartsAndGetsAStoppedTableBack) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    const auto [id, token] = SignIn("Walleter");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(SignIn("Walleter").first, id) << "the same name is the same user";
    EXPECT_DOUBLE_EQ(WalletOf(token).balance, 500);

    // A table: the entry is taken when it starts, the prize paid at its result.
    auto first = stack_->NewLaunch("turns-2", "Walleter");
    ASSERT_TRUE(first);
    EXPECT_NE(first->launchJson.find("\"playerId\":\"" + id + "\""), std::string::npos);
    {
        auto client =
            stack_->StartClient(*first, "first", {"--autoplay", "--control", "--exit-after", "400"});
        TraceReader trace(stack_->TracePath("first"));
        auto result = trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 300s);
        ASSERT_TRUE(result) << Diagnostics("first");
        const double won = WonIn(*result, *first);
        const Wallet after = WalletOf(token);
        ASSERT_TRUE(after.ok);
        EXPECT_DOUBLE_EQ(after.balance, 500 - 11 + won);
        const std::vector<std::string> kinds = won > 0 ? std::vector<std::string>{"prize", "entry", "welcome"}
                                                       : std::vector<std::string>{"entry", "welcome"};
        EXPECT_EQ(after.kinds, kinds);
        EXPECT_DOUBLE_EQ(after.amounts[won > 0 ? 1 : 0], -11) << "bet 10 plus fee 1";
        client->Write("quit\n");
        EXPECT_EQ(client->Wait(60s), 0) << Diagnostics("first");
    }
    const double balance = WalletOf(token).balance;

    // The server stops and starts again between games: the same user, the same money.
    stack_->StopServer(SIGTERM);
    ASSERT_TRUE(stack_->StartServer()) << stack_->Error();
    const auto [againId, againToken] = SignIn("walleter");
    EXPECT_EQ(againId, id);
    EXPECT_DOUBLE_EQ(WalletOf(againToken).balance, balance);

    // A server killed in the middle of a game gives the table's entry back when it starts again.
    auto second = stack_->NewLaunch("turns-2", "Walleter");
    ASSERT_TRUE(second);
    auto client = stack_->StartClient(*second, "second", {"--autoplay", "--exit-after", "400"});
    TraceReader trace(stack_->TracePath("second"));
    ASSERT_TRUE(trace.WaitFor([](const std::string& l) { return IsMessage(l, "TokenPlayed"); }, 180s))
        << Diagnostics("second");
    EXPECT_DOUBLE_EQ(WalletOf(againToken).balance, balance - 11) << "the entry of the running table";
    stack_->StopServer(SIGKILL);
    client->Signal(SIGTERM);
    client->Wait(30s);
    ASSERT_TRUE(stack_->StartServer()) << stack_->Error();
    const Wallet refunded = WalletOf(SignIn("Walleter").second);
    EXPECT_DOUBLE_EQ(refunded.balance, balance);
    ASSERT_FALSE(refunded.kinds.empty());
    EXPECT_EQ(refunded.kinds[0], "refund");
    EXPECT_DOUBLE_EQ(refunded.amounts[0], 11);
    EXPECT_EQ(refunded.tables[0], refunded.tables[1]) << "the refund is of the entry before it";
}

// The result screen asks for its finished table when the table has been quiet a while, and every 2 s
// after that; the table answers with its final state until its window closes (45 s here instead of ten
// minutes), so the screen stays up without an alert. After the window the refusal stands.
TEST_F(WalletEndToEndTest, TheResultScreenStaysUpWithoutAnAlertWhileTheTableStillAnswers) {
    ASSERT_NO_FATAL_FAILURE(Start({"--result-window", "45"}));
    auto launch = stack_->NewLaunch("quick-2", "Watcher");
    ASSERT_TRUE(launch);
    auto client = stack_->StartClient(*launch, "client", {"--autoplay", "--control", "--exit-after", "400"});
    TraceReader trace(stack_->TracePath("client"));
    auto result = trace.WaitFor([](const std::string& l) { return IsMessage(l, "Result"); }, 240s);
    ASSERT_TRUE(result) << Diagnostics("client");
    const auto resultAt = std::chrono::steady_clock::now();
    auto asked = trace.WaitFor(
        [](const std::string& l) {
            return TraceReader::KindOf(l) == "request" &&
                   l.find("\"action\":\"TableDetail\"") != std::string::npos;
        },
        60s);
    ASSERT_TRUE(asked) << "the result screen asks for its table";
    auto answered = trace.WaitFor([](const std::string& l) { return IsMessage(l, "TableDetail"); }, 10s);
    ASSERT_TRUE(answered) << Diagnostics("client");
    EXPECT_THAT(*answered, ::testing::HasSubstr("\"tableStatus\":\"Result\""));
    std::this_thread::sleep_until(resultAt + 40s);
    client->Write("dump\n");
    auto dump = trace.WaitFor([](const std::string& l) { return TraceReader::KindOf(l) == "dump"; }, 10s);
    ASSERT_TRUE(dump);
    EXPECT_THAT(*dump, ::testing::HasSubstr("/result_Obj\",\"active\":true")) << "the result is still shown";
    EXPECT_THAT(*dump, ::testing::Not(::testing::HasSubstr("/alert_Obj\",\"active\":true")));
    for (const auto& line : trace.All()) {
        EXPECT_EQ(line.find("Invalid table selection."), std::string::npos) << "refused within the window";
    }
    auto refused = trace.WaitFor(
        [](const std::string& l) { return l.find("Invalid table selection.") != std::string::npos; }, 60s);
    EXPECT_TRUE(refused) << "after the window the table is gone";
    client->Write("quit\n");
    client->Wait(60s);
}

}  // namespace
}  // namespace ludo::testing
