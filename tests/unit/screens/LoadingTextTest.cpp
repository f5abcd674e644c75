/*
 * Follows the loading label from its showing to the player's leaving: its close button appears
 * after five seconds, a click on it raises a confirmation alert, and only OK sends the leave
 * request. The fixture puts the alert into the root and gives the label a recorder for table
 * requests, while headless sounds journal clicks and vibrations. Delays pass only as the tests
 * step the loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/Alert.h"
#include "screens/LoadingText.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/support/RecordingTableRequests.h"

namespace {

using Quorvel::Tournament_Ludo::Alert;

class LoadingTextTest : public ludo::testing::EngineTest {
  protected:
    // The alert is reached through the root and the leave request through findGamePlayRequest, so
    // both are wired before a test can click.
    void SetUp() override {
        root.alert_Obj = alert.Object().GetHandle();
        loading.findGamePlayRequest = [this] { return requests; };
    }

    std::shared_ptr<ludo::testing::RecordingTableRequests> requests =
        std::make_shared<ludo::testing::RecordingTableRequests>();
    // The order of the members matters: `sounds` takes the root, and `closeButton` is read out of
    // `loading`.
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::testing::HeadlessSounds sounds{root, Root("TzSoundManager")};
    Alert& alert = Alert::Build(Root("alert_Obj"));
    LoadingText& loading = LoadingText::Build(Root("LoadingText"));
    ludo::ViewObject& closeButton = loading.CloseBtn->Object();
};

TEST_F(LoadingTextTest, TheCloseButtonIsOfferedFiveSecondsAfterTheLatestShowing) {
    StepFor(3);
    EXPECT_FALSE(closeButton.ActiveSelf());
    // Hiding has to cancel the running delay. The first showing's 5 s would end 2 s into the
    // second one, and the button would then appear too early.
    loading.Object().SetActive(false);
    loading.Object().SetActive(true);
    StepFor(4.99);
    EXPECT_FALSE(closeButton.ActiveSelf()) << "7.99 s after the first showing, 4.99 s after the second";
    StepFor(0.01);
    EXPECT_TRUE(closeButton.ActiveSelf());
    // Shown again, the label takes its button back until its own 5 s have passed.
    loading.Object().SetActive(false);
    loading.Object().SetActive(true);
    EXPECT_FALSE(closeButton.ActiveSelf());
    StepFor(4.99);
    EXPECT_FALSE(closeButton.ActiveSelf());
    StepFor(0.01);
    EXPECT_TRUE(closeButton.ActiveSelf());
}

TEST_F(LoadingTextTest, TheCloseButtonAsksBeforeLeavingAndOnlyAConfirmationLeaves) {
    struct Case {
        bool confirm;
        std::vector<std::string> sent;
    };
    const Case cases[] = {{false, {}}, {true, {"LeaveGame NetworkError"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm ? "OK" : "Close");
        requests->sent.clear();
        // Hiding and showing starts the label's five seconds afresh, so both cases begin without a
        // close button.
        loading.Object().SetActive(false);
        loading.Object().SetActive(true);
        StepFor(5);
        sounds.Clear();
        ASSERT_TRUE(loading.CloseBtn->Click());
        // The label has been shown more than once by now, so a handler added at each showing would
        // play the sound twice.
        EXPECT_EQ(sounds.Journal(), std::vector<std::string>{"play Click_Source"}) << "one handler only";
        EXPECT_EQ(sounds.Pulses(), std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(50)});
        EXPECT_TRUE(alert.Object().ActiveSelf());
        EXPECT_EQ(alert.header_Text->text, "ALERT!");
        EXPECT_EQ(alert.message_Text->text, "Are you sure you want to Close App?");
        EXPECT_TRUE(requests->sent.empty());
        (c.confirm ? alert.ok_btn : alert.close_btn)->Click();
        // The request goes out with the click on OK, before the alert has finished closing; Close
        // sends nothing.
        EXPECT_EQ(requests->sent, c.sent);
        // The alert needs this time to close, and the next case relies on it being hidden.
        StepFor(0.7);
        EXPECT_FALSE(alert.Object().ActiveSelf());
    }
}

TEST_F(LoadingTextTest, ACloseButtonThatOutlivesItsLabelAsksNothing) {
    StepFor(5);
    // The handle is taken first because only the label component is destroyed. Its button lives
    // on, but must not be reached through `loading` any more.
    ludo::Handle<ludo::Button> button = loading.CloseBtn;
    loading.Destroy();
    Step();
    sounds.Clear();
    // The click still counts as handled by the button, yet the label's part of it, the sound and
    // the alert, must not follow.
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(sounds.Journal().empty());
    EXPECT_FALSE(alert.Object().ActiveSelf());
}

TEST_F(LoadingTextTest, TheMarkTurnsEachFrameWhileLoading) {
    ludo::ViewObject& mark = *loading.loadingTransform;
    Steps(3);
    // Three frames at -5 degrees each. Clearing isLoading stops the turning although the label is
    // still shown.
    EXPECT_FLOAT_EQ(mark.Rotation(), -15);
    loading.isLoading = false;
    Steps(3);
    EXPECT_FLOAT_EQ(mark.Rotation(), -15);
}

}  // namespace
