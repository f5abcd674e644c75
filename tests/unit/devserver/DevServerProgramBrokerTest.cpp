#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devserver/RestRecords.h"
#include "platform/codec/JsonMapper.h"
#include "platform/net/HttpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ChildProcess.h"
#include "tests/unit/devserver/TestClient.h"

namespace ludo::devserver {
namespace {

using ::testing::HasSubstr;
using RR = RequestResponseModel;
namespace fs = std::filesystem;

// The ready line, as far as a tool reads it.
struct ReadyLine {
    bool ready = false;
    std::string http;
    std::string brokerAuth;
    std::string exchange;
    double speed = 0;

    static const JsonRecordInfo& JsonInfo() {
        using R = ReadyLine;
        static constexpr JsonField fields[] = {
            JsonField::Of<&R::ready>("ready"),           JsonField::Of<&R::http>("http"),
            JsonField::Of<&R::brokerAuth>("brokerAuth"), JsonField::Of<&R::exchange>("exchange"),
            JsonField::Of<&R::speed>("speed"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<R>("ReadyLine", fields);
        return info;
    }
};

HttpResponse Rest(HttpMethod method, const std::string& url, std::string body = {}) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = std::move(body);
    request.contentType = "application/json";
    request.timeout = 10s;
    return HttpClient::SendBlocking(request);
}

// The built ludo-devserver against the broker node, played by a test client as a tool would: the ready
// line, a launch from the dev endpoint, a pool game at a raised speed, and a clean stop.
TEST(DevServerProgram, PlaysAPoolGameFromItsCommandLineAndStopsOnSigterm) {
    std::string error;
    auto node = BrokerNode::FromEnvironment(&error);
    ASSERT_TRUE(node) << error;
    fs::path dir = fs::path(::testing::TempDir()) / ("devserver-program-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream templates(dir / "templates.json");
        templates << R"({"templates": [
            {"templateId": "quick-3", "limit": "TurnLimit", "playerCount": 3, "betAmount": 20, "feeAmount": 2,
             "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [60, 40], "limitValue": 2,
             "turnTime": 30}]})";
    }
    std::string exchange = BrokerNode::TestExchange("ludo.devserver.program.");
    std::string program = std::string(LUDO_BINARY_DIR) + "/devserver/ludo-devserver";
    ChildProcess server(
        program,
        {"--amqp", "amqp://guest:guest@127.0.0.1:" + std::to_string(node->AmqpPort()) + "/", "--exchange",
         exchange, "--broker-auth", node->AuthAddress(), "--templates", (dir / "templates.json").string(),
         "--speed", "40", "--bot-wait", "2", "--seed", "42"},
        (dir / "stderr.txt").string());
    auto line = server.ReadLine(30s);
    ASSERT_TRUE(line) << "no ready line";
    auto ready = JsonMapper::Parse<ReadyLine>(*line);
    ASSERT_TRUE(ready) << *line;
    EXPECT_TRUE(ready->ready);
    EXPECT_EQ(ready->exchange, exchange);
    EXPECT_EQ(ready->speed, 40);
    EXPECT_THAT(ready->http, ::testing::StartsWith("http://127.0.0.1:"));
    EXPECT_EQ(ready->brokerAuth, "http://" + node->AuthAddress()) << "where the node asks who may log in";
    EXPECT_THAT(*line, HasSubstr("\"templates\": [\"quick-3\"]"));
    EXPECT_THAT(*line, ::testing::Not(HasSubstr("guest:guest"))) << "no password on the ready line";

    HttpResponse launched =
        Rest(HttpMethod::Post, ready->http + "/dev/launch", R"({"templateId": "quick-3"})");
    ASSERT_EQ(launched.status, 200) << launched.body;
    auto answer = JsonMapper::Parse<RestRecords::LaunchAnswer>(launched.body);
    ASSERT_TRUE(answer && answer->launch && answer->launch->mq);
    GameManagerRecords::GameInfo_Response& launch = *answer->launch;
    EXPECT_EQ(launch.mq->exchange, exchange);
    EXPECT_EQ(launch.mq->amqpPort, node->AmqpPort());
    EXPECT_EQ(launch.mq->userName, launch.playerId) << "a broker user of his own, not the server's";
    EXPECT_EQ(launch.mq->exchangeType, "topic");

    AmqpSettings settings;
    settings.host = launch.mq->host;
    settings.port = launch.mq->amqpPort;
    settings.user = launch.mq->userName;
    settings.password = launch.mq->password;
    settings.virtualHost = launch.mq->virtualHost;
    settings.tls = launch.mq->sslEnable;
    TestClient client(settings, launch.mq->exchange);
    AmqpResult opened = client.Open("BroadCast_Private_" + launch.secretKey);
    ASSERT_TRUE(opened.ok) << opened.error;
    client.Publish(RequestFor(launch, "JoinTemplatePool"));
    auto assigned = client.Next([](const RR::Response& m) { return m.action == "GetTableDetails"; });
    ASSERT_TRUE(assigned);
    launch.tableId = assigned->responsePacket->tableId;
    ASSERT_TRUE(client.Bind("BroadCast_Public_" + launch.tableId).ok);
    client.Publish(RequestFor(launch, "TableDetail"));
    auto play = [&](const RR::Response& m) {
        if (auto request = AutoplayAnswer(m, launch)) {
            client.Publish(*request);
        }
    };
    auto result = client.Next([](const RR::Response& m) { return m.action == "Result"; }, 120s, play);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->responsePacket->tableModel->winnerPlayerList.size(), 3u);
    EXPECT_EQ(result->responsePacket->tableModel->tableStatus, "Result");

    HttpResponse stats = Rest(HttpMethod::Get, ready->http + "/dev/stats");
    EXPECT_THAT(stats.body, HasSubstr("\"games\":1"));

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(30s), 0);
    std::ifstream log(dir / "stderr.txt");
    std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_THAT(logged, HasSubstr("GameStart"));
    EXPECT_THAT(logged, HasSubstr("Result after"));
    EXPECT_THAT(logged, ::testing::Not(HasSubstr(launch.authorization->accessToken)))
        << "no token in the log";
    EXPECT_THAT(logged, ::testing::Not(HasSubstr(launch.secretKey))) << "no routing secret in the log";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ludo::devserver
