#include "app/ServerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/GameManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPictures.h"

namespace ludo {
namespace {

using Reply = LocalHttpServer::Reply;
using namespace std::chrono_literals;

class ServerControllerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        ASSERT_NE(server_.Port(), 0);
        ViewObject& rootObject = Root("GameManager");
        root_ = &rootObject.AddComponent<GameManager>();
        root_->isDebug = true;
        // The test server speaks plain http, which only a development environment talks to.
        root_->environment_Select = GameManager::Environment::DevLocal;
        caller_ = &Root("Caller").AddComponent<Behaviour>();
    }

    struct Answer {
        bool ok = false;
        std::string text;
    };
    std::optional<Answer> Get(const std::string& url, const std::string& token) {
        std::optional<Answer> answer;
        caller_->StartRoutine(
            ServerController::MakeRequestGET(url, token, [&](bool ok, const std::string& text) {
                answer = Answer{ok, text};
            }));
        StepUntil([&] { return answer.has_value(); });
        return answer;
    }

    LocalHttpServer server_;
    GameManager* root_ = nullptr;
    Behaviour* caller_ = nullptr;
    LogCapture log_;
};

TEST_F(ServerControllerTest, AGetSendsTheTokenUnchangedAndHandsOverTheBody) {
    server_.Route("/api/v2/ludo/amIStillMatching",
                  Reply::Text(200, R"({"success":true})", "application/json"));
    auto answer = Get(server_.Url("/api/v2/ludo/amIStillMatching"), "Basic OTE6OTg3NjU0MzIxMDpzZWNyZXQ=");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->text, R"({"success":true})");
    auto request = server_.Requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.Header("accept"), "*/*");
    EXPECT_EQ(request.Header("Authorization"), "Basic OTE6OTg3NjU0MzIxMDpzZWNyZXQ=");
}

TEST_F(ServerControllerTest, OutsideTheDevelopmentEnvironmentsNoRequestGoesOutInTheClear) {
    server_.Route("/api/v2/ludo/amIStillMatching", Reply::Text(200, "{}", "application/json"));
    const std::string url = server_.Url("/api/v2/ludo/amIStillMatching");
    for (auto environment : {GameManager::Environment::Staging, GameManager::Environment::Production}) {
        root_->environment_Select = environment;
        auto answer = Get(url, "Basic c2VjcmV0");
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->text, "Only secure (https) connections are allowed: " + url);
    }
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ServerControllerTest, APostSendsItsJsonBodyWithTheSameHeadersAndReportsFailuresByTheirText) {
    server_.Route("/api/v2/updateSetting", Reply::Text(200, R"({"success":true})", "application/json"));
    std::optional<Answer> answer;
    caller_->StartRoutine(ServerController::MakeRequestPOST(server_.Url("/api/v2/updateSetting"), "token-1",
                                                            R"({ "music": true })",
                                                            [&](bool ok, const std::string& text) {
                                                                answer = Answer{ok, text};
                                                            }));
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->text, R"({"success":true})");
    const auto request = server_.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.Header("accept"), "*/*");
    EXPECT_EQ(request.Header("Authorization"), "token-1");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.body, R"({ "music": true })");

    server_.Route("/api/v2/updateSetting", Reply::Text(401, "nope"));
    answer.reset();
    caller_->StartRoutine(ServerController::MakeRequestPOST(server_.Url("/api/v2/updateSetting"), "token-1",
                                                            "{}", [&](bool ok, const std::string& text) {
                                                                answer = Answer{ok, text};
                                                            }));
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->text, "HTTP/1.1 401 Unauthorized");
}

struct FailureCase {
    const char* name;
    int status;  // 0: nothing listens
    const char* error;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class ServerControllerFailureTest : public ServerControllerTest,
                                    public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ServerControllerFailureTest, AFailedGetReportsTheErrorTextNotTheBody) {
    std::string url = server_.Url("/api");
    if (GetParam().status == 0) {
        server_.Stop();
    } else {
        server_.Route("/api", Reply::Text(GetParam().status, R"({"message":"UnAuthorized"})"));
    }
    auto answer = Get(url, "Basic x");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->text, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Failures, ServerControllerFailureTest,
                         ::testing::Values(FailureCase{"Unauthorized", 401, "HTTP/1.1 401 Unauthorized"},
                                           FailureCase{"ServerError", 500,
                                                       "HTTP/1.1 500 Internal Server Error"},
                                           FailureCase{"NoServer", 0, "Cannot connect to destination host"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerControllerTest, APictureArrivesAsATexture) {
    server_.Route(
        "/avatar.png",
        Reply::Text(200, TestPictures::Png(3, 2, 4, TestPictures::Solid(3, 2, {9, 8, 7, 255})), "image/png"));
    std::shared_ptr<const Picture> texture;
    caller_->StartRoutine(ServerController::DownloadImage(
        server_.Url("/avatar.png"), [&](std::shared_ptr<const Picture> t) { texture = t; }));
    ASSERT_TRUE(StepUntil([&] { return texture != nullptr; }));
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->rgba.at(0), 9);
    EXPECT_EQ(server_.Requests().at(0).Header("Access-Control-Allow-Origin"), "*");
}

TEST_F(ServerControllerTest, AMissingPictureIsOnlyLogged) {
    GameManager::Instance->isDebug = false;
    server_.Route("/missing.png", Reply::Text(404, "not here"));
    bool called = false;
    auto id = caller_->StartRoutine(ServerController::DownloadImage(
        server_.Url("/missing.png"), [&](std::shared_ptr<const Picture>) { called = true; }));
    ASSERT_TRUE(StepUntil([&] { return !caller_->IsRoutineRunning(id); }));
    EXPECT_FALSE(called);
    EXPECT_EQ(log_.Count("Image Does not Download\nHTTP/1.1 404 Not Found"), 1u);
}

TEST_F(ServerControllerTest, ARequestWhoseOwnerGoesIsCancelledAndReportsNothing) {
    Reply slow = Reply::Text(200, "late");
    slow.delay = 30s;
    server_.Route("/slow", slow);
    server_.Route("/other", slow);
    // Another request in flight keeps the shared HTTP client, whose end would stop every transfer
    // anyway: only the cancel can end the first one.
    Behaviour& other = Root("Other").AddComponent<Behaviour>();
    other.StartRoutine(ServerController::MakeRequestGET(server_.Url("/other"), "", {}));
    bool called = false;
    caller_->StartRoutine(ServerController::MakeRequestGET(server_.Url("/slow"), "",
                                                           [&](bool, const std::string&) { called = true; }));
    ASSERT_TRUE(
        StepUntil([&] { return server_.RequestCount("/slow") == 1 && server_.RequestCount("/other") == 1; }));
    caller_->Object().Destroy();
    EXPECT_TRUE(StepUntil([&] { return server_.HangUps("/slow") == 1; })) << "the transfer was not stopped";
    EXPECT_EQ(server_.HangUps("/other"), 0u);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace ludo
