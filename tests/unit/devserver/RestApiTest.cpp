#include "devserver/RestApi.h"

#include "devserver/RestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/codec/Base64.h"
#include "platform/codec/PictureDecoder.h"
#include "platform/engine/SteadyClock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpListener.h"
#include "tests/unit/devserver/ServerFixture.h"
#include "wire/GameManagerRecords.h"
#include "wire/Root_RestApi.h"

namespace ludo::devserver {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using RR = RequestResponseModel;

// The REST side on a real loopback listener, in front of a game server on its own loop.
class RestApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto settings = ServerSettings::Parse(R"({"templates": [
            {"templateId": "duel", "limit": "TurnLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
             "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 5, "turnTime": 10},
            {"templateId": "four", "limit": "NoLimit", "playerCount": 4, "betAmount": 5, "feeAmount": 0,
             "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [60, 40], "limitValue": 0, "turnTime": 15}],
            "versions": {"versionCode": "1.7", "apkVersionCode": "2.0", "newApkUrl": "http://127.0.0.1/app.apk",
                         "newZipUrl": "http://127.0.0.1/web.zip"}})",
                                              error);
        ASSERT_TRUE(settings) << error;
        GameServer::Options options;
        options.botWait = 0.2;
        options.logEvents = false;
        server_ = std::make_unique<GameServer>(game_, sink_, *settings, options);
        loop_ = std::make_unique<ServerLoop>(*server_, completions_);
        rest_ = std::make_unique<RestApi>(*loop_, *server_, &latency_);
        thread_ = std::thread([this] { loop_->Run(); });
        ASSERT_TRUE(http_.Start(
            {}, [this](const HttpListenerRequest& r) { return rest_->Handle(r); }, &error))
            << error;
        GameManagerRecords::Mq mq;
        mq.host = "127.0.0.1";
        mq.amqpPort = 5672;
        mq.virtualHost = "/";
        mq.userName = "guest";
        mq.password = "guest";
        mq.exchange = "Ludo_Test";
        mq.sslEnable = false;
        loop_->Call([&] {
            server_->SetBroker(mq);
            server_->SetPublicUrl(http_.BaseUrl());
            return true;
        });
    }
    void TearDown() override {
        http_.Stop();
        loop_->Stop();
        thread_.join();
    }

    HttpResponse Call(HttpMethod method, const std::string& path, std::string body = {},
                      HttpHeaders headers = {}) {
        HttpRequest request;
        request.method = method;
        request.url = path.rfind("http", 0) == 0 ? path : http_.BaseUrl() + path;
        request.body = std::move(body);
        request.contentType = "application/json";
        request.headers = std::move(headers);
        request.timeout = 10s;
        return HttpClient::SendBlocking(request);
    }

    // What the lobby hands the client: the account and the launch record, read with the client's records.
    struct Launched {
        std::shared_ptr<RR::LoginResponse> user;
        std::shared_ptr<GameManagerRecords::GameInfo_Response> launch;
    };
    Launched Launch(const std::string& templateId, const std::string& name) {
        HttpResponse answer = Call(HttpMethod::Post, "/dev/launch",
                                   R"({"templateId": ")" + templateId + R"(", "name": ")" + name + "\"}");
        EXPECT_EQ(answer.status, 200) << answer.body;
        auto parsed = JsonMapper::Parse<RestRecords::LaunchAnswer>(answer.body);
        if (!parsed || !parsed->user || !parsed->launch) {
            ADD_FAILURE() << answer.body;
            return {std::make_shared<RR::LoginResponse>(),
                    std::make_shared<GameManagerRecords::GameInfo_Response>()};
        }
        return {parsed->user, parsed->launch};
    }
    static std::string Basic(const RR::LoginResponse& user) {
        return "Basic " + Base64::Encode(user.countryCode + ":" + user.mobileNumber + ":" + user.secretKey);
    }

    SteadyClock real_;
    GameClock game_{real_, 1.0};
    RecordingSink sink_{game_};
    PostQueue completions_;
    LatencyHistogram latency_;
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ServerLoop> loop_;
    std::unique_ptr<RestApi> rest_;
    HttpListener http_;
    std::thread thread_;
};

TEST_F(RestApiTest, VersionsAndTemplatesComeFromTheSettings) {
    HttpResponse versions = Call(HttpMethod::Get, "/api/v1/versions");
    ASSERT_EQ(versions.status, 200);
    auto answer = JsonMapper::Parse<RestRecords::VersionAnswer>(versions.body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->errorCode, 0);
    EXPECT_TRUE(answer->success);
    EXPECT_EQ(answer->responsePacket->versionCode, "1.7");
    EXPECT_EQ(answer->responsePacket->apkVersionCode, "2.0");
    EXPECT_EQ(answer->responsePacket->newZipUrl, "http://127.0.0.1/web.zip");

    HttpResponse templates = Call(HttpMethod::Get, "/dev/templates");
    ASSERT_EQ(templates.status, 200);
    EXPECT_THAT(templates.body, HasSubstr(R"("templateId":"duel","limit":"TurnLimit","playerCount":2)"));
    EXPECT_THAT(templates.body,
                HasSubstr(R"("templateId":"four","limit":"NoLimit","playerCount":4,"betAmount":5)"));
    EXPECT_EQ(templates.body.front(), '[');
    EXPECT_EQ(Call(HttpMethod::Get, "/ping").status, 200);
}

TEST_F(RestApiTest, ALaunchHandsOutAUserAndARecordPointingAtTheServer) {
    Launched me = Launch("four", "Asha \\u0001 Rao");
    const auto& launch = *me.launch;
    EXPECT_EQ(launch.templateId, "four");
    EXPECT_TRUE(launch.tableId.empty());
    EXPECT_EQ(launch.gameType, "NoLimit");
    ASSERT_TRUE(launch.mq && launch.authorization);
    EXPECT_EQ(launch.mq->host, "127.0.0.1");
    EXPECT_EQ(launch.mq->amqpPort, 5672);
    EXPECT_EQ(launch.mq->exchange, "Ludo_Test");
    EXPECT_FALSE(launch.mq->sslEnable);
    EXPECT_EQ(launch.mq->pingUrl, http_.BaseUrl() + "/ping");
    EXPECT_EQ(launch.authorization->accessToken, me.user->authToken->accessToken);
    EXPECT_EQ(launch.playerId, me.user->playerId);
    EXPECT_EQ(launch.secretKey, me.user->secretKey);
    EXPECT_EQ(launch.secretKey.size(), 32u);
    EXPECT_EQ(me.user->nickName, "Asha  Rao") << "control characters are dropped";
    EXPECT_EQ(Call(HttpMethod::Get, launch.mq->pingUrl).status, 200);

    // The avatar the record points at is a picture the client can decode.
    HttpResponse avatar = Call(HttpMethod::Get, me.user->profileImgUrl);
    ASSERT_EQ(avatar.status, 200) << me.user->profileImgUrl;
    EXPECT_EQ(avatar.Header("Content-Type"), "image/png");
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder().Decode(avatar.body, picture, error)) << error;
    EXPECT_EQ(picture.width, 96);
    EXPECT_EQ(picture.height, 96);
    EXPECT_EQ(Call(HttpMethod::Get, me.user->profileImgUrl).body, avatar.body)
        << "the same picture each time";

    Launched other = Launch("four", "");
    EXPECT_NE(other.user->authToken->accessToken, me.user->authToken->accessToken);
    EXPECT_NE(other.launch->secretKey, me.launch->secretKey);
    EXPECT_FALSE(other.user->nickName.empty());
}

TEST_F(RestApiTest, BadCallsAreRefused) {
    struct Case {
        const char* what;
        HttpMethod method;
        std::string path;
        std::string body;
        long status;
    };
    const Case cases[] = {
        {"an unknown template", HttpMethod::Post, "/dev/launch", R"({"templateId": "nope"})", 404},
        {"a launch without a template", HttpMethod::Post, "/dev/launch", R"({"name": "x"})", 400},
        {"a launch that is no JSON", HttpMethod::Post, "/dev/launch", "{", 400},
        {"a template id of the wrong type", HttpMethod::Post, "/dev/launch", R"({"templateId": [1]})", 400},
        {"the wrong method", HttpMethod::Get, "/dev/launch", "", 405},
        {"an unknown path", HttpMethod::Get, "/etc/passwd", "", 404},
        {"an avatar of nobody", HttpMethod::Get, "/avatars/player-000000000000.png", "", 404},
        {"a path out of the avatars", HttpMethod::Get, "/avatars/..%2F..%2Fetc%2Fpasswd.png", "", 404},
        {"an avatar that is no PNG", HttpMethod::Get, "/avatars/x.gif", "", 404},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.method, c.path, c.body).status, c.status) << c.what;
    }
}

TEST_F(RestApiTest, StillMatchingFollowsThePlayerFromThePoolToHisTable) {
    Launched me = Launch("four", "Waiting");
    auto ask = [&](const std::string& header) {
        HttpResponse answer =
            Call(HttpMethod::Get, "/api/v2/ludo/amIStillMatching", {}, {{"Authorization", header}});
        auto root = JsonMapper::Parse<Root_RestApi::Root>(answer.body);
        EXPECT_TRUE(root) << answer.body;
        return std::make_pair(answer.status, root);
    };
    auto [status, idle] = ask(Basic(*me.user));
    EXPECT_EQ(status, 200);
    ASSERT_TRUE(idle->responsePacket);
    EXPECT_TRUE(idle->success);
    EXPECT_FALSE(idle->responsePacket->stillMatching);
    EXPECT_TRUE(idle->responsePacket->tableId.empty());

    RR::GamePlayRequest join;
    join.action = "JoinTemplatePool";
    join.authorization = me.launch->authorization->accessToken;
    join.templateId = "four";
    std::string text = JsonMapper::Serialize(join);
    loop_->Call([&] {
        server_->HandleRequest(text);
        return true;
    });
    EXPECT_TRUE(ask(Basic(*me.user)).second->responsePacket->stillMatching);

    // Bots come after 0.2 s; then the player has a table instead.
    std::string tableId;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (tableId.empty() && std::chrono::steady_clock::now() < deadline) {
        tableId = ask(Basic(*me.user)).second->responsePacket->tableId;
    }
    ASSERT_FALSE(tableId.empty());
    auto [seatedStatus, seated] = ask(Basic(*me.user));
    EXPECT_FALSE(seated->responsePacket->stillMatching);
    EXPECT_EQ(seated->responsePacket->tableId, tableId);

    RR::LoginResponse forged = *me.user;
    forged.secretKey[0] = forged.secretKey[0] == 'a' ? 'b' : 'a';
    for (const std::string& header :
         {Basic(forged), std::string("Basic !!!"), std::string("Bearer x"), std::string()}) {
        auto [refusedStatus, refused] = ask(header);
        EXPECT_EQ(refusedStatus, 401) << header;
        EXPECT_FALSE(refused->success);
        EXPECT_EQ(refused->message, "Unauthorised Access");
    }
}

TEST_F(RestApiTest, SettingsAreSavedForTheHolderOfTheAccessToken) {
    Launched me = Launch("duel", "Settings");
    std::string token = me.launch->authorization->accessToken;
    // The body exactly as the client writes it.
    std::string body = "{ \"music\": true, \"sound\": false, \"vibration\": true }";
    HttpResponse saved = Call(HttpMethod::Post, "/api/v2/updateSetting", body, {{"Authorization", token}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    auto answer = JsonMapper::Parse<RestRecords::SettingsAnswer>(saved.body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->success);
    EXPECT_FALSE(answer->responsePacket->sound);
    EXPECT_TRUE(answer->responsePacket->vibration);
    auto sound = loop_->Call([&] { return server_->UserByToken(token)->sound; });
    EXPECT_EQ(sound, false);
    EXPECT_EQ(Call(HttpMethod::Post, "/api/v2/updateSetting", body, {{"Authorization", "wrong"}}).status,
              401);
    EXPECT_EQ(
        Call(HttpMethod::Post, "/api/v2/updateSetting", "{\"sound\": 3}", {{"Authorization", token}}).status,
        400);
}

}  // namespace
}  // namespace ludo::devserver
