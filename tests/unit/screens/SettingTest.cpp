/*
 * Clicks the settings panel's toggles and buttons and checks three effects: the stored login
 * values, the sounds, and the requests that reach a local HTTP server. The server answers in real
 * time while the screen advances by frames, so the tests step frames until a request arrives, or
 * for a fixed while when none should. The leave buttons are checked against the recorded game
 * session instead.
 */
#include "screens/Setting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/TzConstants.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reply = ludo::LocalHttpServer::Reply;
using namespace std::chrono_literals;

constexpr const char* kPath = "/api/v2/updateSetting";

// The settings panel of a game screen, sending to a real HTTP server on the loopback address.
class SettingTest : public protocol_test::GameScreenTest {
  protected:
    // The route and host must be in place before the panel exists, since a click posts there.
    // Music starts off and the other two on, so the request bodies show which value changed.
    void SetUp() override {
        GameScreenTest::SetUp();
        // The loopback server speaks plain http, which only a development environment talks to.
        root.environment_Select = GameManager::Environment::DevLocal;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that has no port.
        ASSERT_NE(server.Port(), 0);
        TzConstants::HostDeatils::SetHostOverride(server.Url(""));
        TzConstants::HostDeatils::initEnvironment();
        server.Route(kPath, Reply::Text(200, R"({"success":true})", "application/json"));
        OpenScreen();
        root.tempLoginResponse->music = false;
        root.tempLoginResponse->sound = true;
        root.tempLoginResponse->vibration = true;
        setting = &Setting::Build(Root("Canvas").CreateChild("setting_Obj"));
        setting->Object().SetActive(true);
        Step();
        sounds.Clear();
    }
    // The host is changed through static calls and would outlive this fixture, so it is set again
    // for the tests that follow in the same process.
    void TearDown() override {
        GameScreenTest::TearDown();
        TzConstants::HostDeatils::SetHostOverride("");
        TzConstants::HostDeatils::initEnvironment();
    }
    // Waits for at least this many requests. A test that needs an exact number has to Settle and
    // count again.
    bool WaitForRequests(std::size_t count) {
        return StepUntil([&] { return server.RequestCount(kPath) >= count; });
    }
    // Frames for a while, long enough for any request the panel would have sent to arrive.
    void Settle() {
        // Wall-clock time, not frame time, because the request travels through a real socket. It
        // is also longer than the 200 ms by which one test delays its replies.
        const auto until = std::chrono::steady_clock::now() + 300ms;
        StepUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    ludo::LocalHttpServer server;
    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    Setting* setting = nullptr;
};

// The stored values are changed while the panel is hidden, so the toggles have to read them on
// activation. Setting a toggle that way must not count as a user's choice, or opening the panel
// would post.
TEST_F(SettingTest, OpeningThePanelShowsTheStoredChoiceAndSendsNothing) {
    setting->Object().SetActive(false);
    root.tempLoginResponse->sound = false;
    root.tempLoginResponse->vibration = true;
    setting->Object().SetActive(true);
    EXPECT_FALSE(setting->soundTG->IsOn());
    EXPECT_TRUE(setting->vibrationsTG->IsOn());
    Settle();
    EXPECT_EQ(server.RequestCount(kPath), 0u);
}

TEST_F(SettingTest, TurningSoundOffStopsTheSoundsAtOnceAndPostsTheUsersOwnValues) {
    setting->soundTG->Click();
    EXPECT_FALSE(root.tempLoginResponse->sound);
    // No frame is stepped between the click and this check, so the stop has to happen inside the
    // click itself.
    EXPECT_THAT(sounds.Journal(), Contains("stop Win_Source")) << "before the server answers";
    ASSERT_TRUE(WaitForRequests(1));
    const auto request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kPath);
    EXPECT_EQ(request.Header("accept"), "*/*");
    EXPECT_EQ(request.Header("Authorization"), "token-xyz");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.body, R"({ "music": false, "sound": false, "vibration": true })");
}

// The delayed reply keeps the first request open during the other two clicks. Sound off goes out
// at once; vibration off and sound on again are merged into one second request, which carries the
// state at that time: sound true, vibration false.
TEST_F(SettingTest, OneRequestIsInFlightAndTheLatestChoiceFollowsIt) {
    server.Route(kPath, [](const ludo::LocalHttpServer::Request&) {
        Reply reply = Reply::Text(200, "{}");
        reply.delay = 200ms;
        return reply;
    });
    setting->soundTG->Click();
    setting->vibrationsTG->Click();
    setting->soundTG->Click();
    ASSERT_TRUE(WaitForRequests(2));
    // Gives a wrong third request time to arrive before the exact count.
    Settle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, R"({ "music": false, "sound": false, "vibration": true })");
    EXPECT_EQ(requests[1].body, R"({ "music": false, "sound": true, "vibration": false })");
}

TEST_F(SettingTest, AFailedPostShowsNothingAndKeepsTheChoice) {
    server.Route(kPath, Reply::Text(500, "down"));
    setting->vibrationsTG->Click();
    ASSERT_TRUE(WaitForRequests(1));
    Settle();
    EXPECT_FALSE(alertObject->ActiveSelf());
    EXPECT_THAT(alerts, IsEmpty());
    EXPECT_FALSE(root.tempLoginResponse->vibration);
    EXPECT_FALSE(setting->vibrationsTG->IsOn());
    // The next change is sent again: a failure leaves no request counted as in flight.
    setting->vibrationsTG->Click();
    EXPECT_TRUE(WaitForRequests(2));
}

// Without the launch record the stored value still changes, but no request is made.
TEST_F(SettingTest, WithoutALaunchRecordTheChoiceChangesLocallyOnly) {
    root.gameInfo_responnse.reset();
    setting->soundTG->Click();
    EXPECT_FALSE(root.tempLoginResponse->sound);
    Settle();
    EXPECT_EQ(server.RequestCount(kPath), 0u);
}

TEST_F(SettingTest, TheLeaveButtonsAskFirstAndExitLeavesAsAllowed) {
    setting->leaveGameBtn->Click();
    EXPECT_TRUE(setting->leavePanel_Obj->ActiveSelf());
    setting->backToGameBtn->Click();
    EXPECT_FALSE(setting->leavePanel_Obj->ActiveSelf());
    setting->leavePanel_Obj->SetActive(true);

    // The same exit button has three outcomes: nothing while isBackBtn is false, "LeaveTable" for
    // a player, and "UnSubscribe" with a return to the lobby for a preview.
    comm->isBackBtn = false;
    setting->exitBtn->Click();
    EXPECT_THAT(session->sent, IsEmpty()) << "leaving is not allowed while a game starts";

    comm->isBackBtn = true;
    setting->exitBtn->Click();
    EXPECT_THAT(session->Actions(), ElementsAre("LeaveTable"));

    // Emptied so that the exact match below sees the preview's action alone.
    session->sent.clear();
    request->isPreview = true;
    setting->exitBtn->Click();
    EXPECT_THAT(session->Actions(), ElementsAre("UnSubscribe"));
    EXPECT_EQ(lobbyReturns, 1);
    EXPECT_FALSE(root.gameInfo_responnse);
}

TEST_F(SettingTest, BackHidesThePanel) {
    setting->backBtn->Click();
    EXPECT_FALSE(setting->Object().ActiveSelf());
    EXPECT_THAT(sounds.Journal(), Contains("play Click_Source"));
}

}  // namespace
