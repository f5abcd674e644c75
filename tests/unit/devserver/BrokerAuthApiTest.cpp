#include "devserver/BrokerAuthApi.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/codec/Uri.h"
#include "platform/engine/SteadyClock.h"
#include "tests/unit/devserver/ServerFixture.h"

namespace ludo::devserver {
namespace {

// The broker's questions as its HTTP backend sends them, to a game server on its own loop.
class BrokerAuthApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto settings = ServerSettings::Parse(R"({"templates": [
            {"templateId": "duel", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
             "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 5, "turnTime": 10}]})",
                                              error);
        ASSERT_TRUE(settings) << error;
        GameServer::Options options;
        options.logEvents = false;
        server_ = std::make_unique<GameServer>(game_, sink_, *settings, options);
        GameManagerRecords::Mq mq;
        mq.virtualHost = "/";
        mq.exchange = "Ludo_Quorvel";
        server_->SetBroker(mq);
        auto launch = server_->CreateLaunch("duel", "A", error);
        ASSERT_TRUE(launch) << error;
        launch_ = launch->launch;
        loop_ = std::make_unique<ServerLoop>(*server_, completions_);
        api_ = std::make_unique<BrokerAuthApi>(*loop_, *server_);
        thread_ = std::thread([this] { loop_->Run(); });
    }
    void TearDown() override { StopLoop(); }
    void StopLoop() {
        if (thread_.joinable()) {
            loop_->Stop();
            thread_.join();
        }
    }

    // A form-encoded question, as RabbitMQ writes it.
    HttpListenerResponse Ask(const std::string& path,
                             const std::vector<std::pair<std::string, std::string>>& fields,
                             const std::string& method = "POST") {
        HttpListenerRequest request;
        request.method = method;
        request.target = path;
        for (const auto& [name, value] : fields) {
            request.body += (request.body.empty() ? "" : "&") + name + "=" + Uri::PercentEncode(value);
        }
        return api_->Handle(request);
    }
    std::string Answer(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& fields) {
        HttpListenerResponse response = Ask(path, fields);
        EXPECT_EQ(response.status, 200);
        return response.body;
    }

    SteadyClock real_;
    GameClock game_{real_, 1};
    RecordingSink sink_{game_};
    PostQueue completions_;
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ServerLoop> loop_;
    std::unique_ptr<BrokerAuthApi> api_;
    std::thread thread_;
    std::shared_ptr<GameManagerRecords::GameInfo_Response> launch_;
};

TEST_F(BrokerAuthApiTest, AnswersEachQuestionOfTheBrokerFromTheGameServer) {
    const std::string user = launch_->mq->userName;
    const std::string password = launch_->mq->password;
    EXPECT_EQ(user, launch_->playerId);
    EXPECT_EQ(Answer("/auth/user", {{"username", user}, {"password", password}}), "allow");
    EXPECT_EQ(Answer("/auth/user", {{"username", user}, {"password", password + "x"}}), "deny");
    EXPECT_EQ(Answer("/auth/user", {{"username", user}}), "deny");
    EXPECT_EQ(Answer("/auth/vhost", {{"username", user}, {"vhost", "/"}, {"ip", "127.0.0.1"}}), "allow");
    EXPECT_EQ(Answer("/auth/resource", {{"username", user},
                                        {"vhost", "/"},
                                        {"resource", "exchange"},
                                        {"name", "Ludo_Quorvel"},
                                        {"permission", "configure"}}),
              "deny");
    EXPECT_EQ(Answer("/auth/resource", {{"username", user},
                                        {"vhost", "/"},
                                        {"resource", "queue"},
                                        {"name", "amq.gen-A1"},
                                        {"permission", "configure"}}),
              "allow");
    const std::vector<std::pair<std::string, std::string>> ownKey = {
        {"username", user},     {"vhost", "/"},
        {"resource", "topic"},  {"name", "Ludo_Quorvel"},
        {"permission", "read"}, {"routing_key", "BroadCast_Private_" + launch_->secretKey}};
    EXPECT_EQ(Answer("/auth/topic", ownKey), "allow");
    auto asResource = ownKey;
    asResource[2].second = "exchange";
    EXPECT_EQ(Answer("/auth/topic", asResource), "deny");
}

TEST_F(BrokerAuthApiTest, RefusesWhatIsNoQuestionAndEverythingOnceTheServerStops) {
    const std::vector<std::pair<std::string, std::string>> login = {{"username", launch_->mq->userName},
                                                                    {"password", launch_->mq->password}};
    EXPECT_EQ(Ask("/auth/user", login, "GET").status, 405);
    EXPECT_EQ(Ask("/auth/users", login).status, 404);
    EXPECT_EQ(Ask("/api/v1/versions", {}).status, 404);
    StopLoop();
    EXPECT_EQ(Answer("/auth/user", login), "deny");
}

}  // namespace
}  // namespace ludo::devserver
