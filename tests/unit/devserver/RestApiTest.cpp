#include "devserver/RestApi.h"

#include "devserver/RestRecords.h"
#include "devserver/WalletRecords.h"
#include "devserver/WireTime.h"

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
    EXPECT_THAT(templates.body, HasSubstr(R"("turnTime":15,"poolPrize":20.00})"))
        << "four bets of 5: the pool the game pays";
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

TEST_F(RestApiTest, TheLobbySignsInByNameAndReadsTheWalletOfItsToken) {
    auto signIn = [&](const std::string& name) {
        HttpResponse answer = Call(HttpMethod::Post, "/dev/signin", R"({"name": ")" + name + "\"}");
        EXPECT_EQ(answer.status, 200) << answer.body;
        auto parsed = JsonMapper::Parse<WalletRecords::SignInAnswer>(answer.body);
        return parsed && parsed->user ? parsed->user : std::make_shared<RR::LoginResponse>();
    };
    auto me = signIn("Wallet");
    ASSERT_FALSE(me->playerId.empty());
    EXPECT_EQ(signIn("wallet")->playerId, me->playerId);
    EXPECT_EQ(signIn("Wallet")->authToken->accessToken, me->authToken->accessToken);
    EXPECT_EQ(Launch("duel", "Wallet").user->playerId, me->playerId) << "a launch signs in the same user";
    const HttpHeaders mine = {{"Authorization", me->authToken->accessToken}};

    auto wallet = [&](const std::string& path, const HttpHeaders& headers) {
        HttpResponse answer = Call(HttpMethod::Get, path, {}, headers);
        auto parsed = JsonMapper::Parse<WalletRecords::WalletAnswer>(answer.body);
        EXPECT_TRUE(parsed) << answer.body;
        return std::make_pair(answer.status, parsed ? parsed->responsePacket : nullptr);
    };
    auto [status, balance] = wallet("/api/v2/wallet/balance", mine);
    EXPECT_EQ(status, 200);
    EXPECT_DOUBLE_EQ(balance->balance, 500);
    EXPECT_TRUE(balance->history.empty());

    HttpResponse opened = Call(HttpMethod::Post, "/api/v2/wallet/addCash", R"({"amount": 250.5})", mine);
    ASSERT_EQ(opened.status, 200) << opened.body;
    auto payment = JsonMapper::Parse<WalletRecords::PaymentAnswer>(opened.body)->responsePacket;
    EXPECT_EQ(payment->state, "pending");
    EXPECT_DOUBLE_EQ(payment->amount, 250.5);
    const std::string paymentPath = "/api/v2/wallet/payments/" + payment->reference;
    EXPECT_THAT(Call(HttpMethod::Get, paymentPath, {}, mine).body, HasSubstr("\"state\":\"pending\""));
    const std::string pay = R"({"reference": ")" + payment->reference + "\"}";
    EXPECT_EQ(Call(HttpMethod::Post, "/dev/pay", pay).status, 200);
    EXPECT_THAT(Call(HttpMethod::Post, "/dev/pay", pay).body, HasSubstr("Already paid"));
    EXPECT_THAT(Call(HttpMethod::Get, paymentPath, {}, mine).body, HasSubstr("\"state\":\"paid\""));

    auto [historyStatus, history] = wallet("/api/v2/wallet/history", mine);
    EXPECT_EQ(historyStatus, 200);
    EXPECT_DOUBLE_EQ(history->balance, 750.5);
    ASSERT_EQ(history->history.size(), 2u);
    EXPECT_EQ(history->history[0]->kind, "deposit");
    EXPECT_DOUBLE_EQ(history->history[0]->amount, 250.5);
    EXPECT_DOUBLE_EQ(history->history[0]->balance, 750.5);
    EXPECT_EQ(history->history[1]->kind, "welcome");

    // Only the holder of the token sees the wallet and its payments.
    const HttpHeaders other = {{"Authorization", signIn("Other")->authToken->accessToken}};
    EXPECT_EQ(Call(HttpMethod::Get, paymentPath, {}, other).status, 404);
    struct Case {
        const char* what;
        HttpMethod method;
        std::string path;
        std::string body;
        HttpHeaders headers;
        long status;
    };
    const Case refused[] = {
        {"no token", HttpMethod::Get, "/api/v2/wallet/balance", "", {}, 401},
        {"a wrong token", HttpMethod::Get, "/api/v2/wallet/history", "", {{"Authorization", "x"}}, 401},
        {"cash without a token", HttpMethod::Post, "/api/v2/wallet/addCash", R"({"amount": 10})", {}, 401},
        {"no cash", HttpMethod::Post, "/api/v2/wallet/addCash", R"({"amount": 0})", mine, 400},
        {"too much cash", HttpMethod::Post, "/api/v2/wallet/addCash", R"({"amount": 10001})", mine, 400},
        {"cash of the wrong type", HttpMethod::Post, "/api/v2/wallet/addCash", R"({"amount": "5"})", mine,
         400},
        {"an unknown payment", HttpMethod::Post, "/dev/pay", R"({"reference": "TX00"})", {}, 404},
        {"a reference of another form",
         HttpMethod::Post,
         "/dev/pay",
         R"({"reference": "' OR 1=1"})",
         {},
         400},
        {"a path out of the payments", HttpMethod::Get, "/api/v2/wallet/payments/..%2Fbalance", "", mine,
         404},
        {"a sign-in without a name", HttpMethod::Post, "/dev/signin", "[]", {}, 400},
        {"the wrong method", HttpMethod::Post, "/api/v2/wallet/balance", "", mine, 405},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Call(c.method, c.path, c.body, c.headers).status, c.status) << c.what;
    }
    EXPECT_DOUBLE_EQ(wallet("/api/v2/wallet/balance", mine).second->balance, 750.5);

    // The lobby's pages ask across origins with the token in a header.
    HttpListenerRequest preflight;
    preflight.method = "OPTIONS";
    preflight.target = "/api/v2/wallet/balance";
    preflight.headers = {{"Origin", "http://127.0.0.1:5555"}};
    const HttpListenerResponse granted = rest_->Handle(preflight);
    EXPECT_EQ(granted.status, 204);
    std::string allowed;
    for (const auto& [name, value] : granted.headers) {
        allowed += name == "Access-Control-Allow-Headers" ? value : "";
    }
    EXPECT_THAT(allowed, HasSubstr("Authorization"));
}

TEST_F(RestApiTest, TheTemplatesTellTheTimesTheTablesKeep) {
    // The loop's server runs at real speed here; at four times the lobby reads the times a table sends.
    HttpResponse templates = Call(HttpMethod::Get, "/dev/templates");
    EXPECT_THAT(templates.body, HasSubstr(R"("turnTime":15)"));
    const WireTime fast(4);
    PoolTemplate timed;
    timed.limit = "TimeLimit";
    timed.limitValue = 300;
    timed.turnTime = 15;
    EXPECT_EQ(fast.Shown(timed).turnTime, 4);
    EXPECT_FLOAT_EQ(fast.Shown(timed).limitValue, 75);
    timed.limit = "TurnLimit";
    timed.limitValue = 10;
    EXPECT_FLOAT_EQ(fast.Shown(timed).limitValue, 10) << "rounds are no time";
    timed.turnTime = 1;
    EXPECT_EQ(fast.Shown(timed).turnTime, 1) << "never less than a second";
}

}  // namespace
}  // namespace ludo::devserver
