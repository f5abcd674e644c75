/*
 * Checks the alert popup: which buttons each form shows, when it closes and when the caller's
 * action runs. The object is activated first, then a form fills in the texts, buttons, action and
 * optional closing time. A tap plays the click, runs the action at once and schedules Close_Fun
 * for 0.1 s later; Close_Fun runs a 0.5 s closing animation before the object goes inactive.
 * Closing by time or by a direct Close_Fun call never runs the action.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/Alert.h"
#include "screens/DilogBox.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"

namespace {

using Quorvel::Tournament_Ludo::Alert;

class AlertTest : public ludo::testing::EngineTest {
  protected:
    // Callers show the alert, then fill it.
    void Show(const std::function<void(Alert&, Alert::Action)>& form) {
        alert.Object().SetActive(true);
        // Answers are appended, so a test sees how often the action ran as well as with what
        // value.
        form(alert, [this](bool ok) { answers.push_back(ok); });
    }
    // Reads the button's own flag, so the result does not depend on whether the panel around it is
    // shown.
    bool Shown(const ludo::Handle<ludo::Button>& button) const { return button->Object().ActiveSelf(); }
    std::string Label(const ludo::Handle<ludo::Button>& button) const {
        return button->Object().GetComponentInChildren<ludo::TextLabel>(true)->text;
    }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    // Kept by name so that a test can destroy it and leave the alert without sounds.
    ludo::ViewObject& soundManager = Root("TzSoundManager");
    ludo::testing::HeadlessSounds sounds{root, soundManager};
    Alert& alert = Alert::Build(Root("alert_Obj"));
    ludo::ViewObject& panel = alert.Object();
    std::vector<bool> answers;
};

struct FormCase {
    const char* name;
    std::function<void(Alert&, Alert::Action)> form;
    bool ok;
    bool close;
    double closeTime;  // 0: stays until a tap
};

// The first three forms stay open and the last three use the overloads with a time. Other tests
// use entry 0 as the plain alert with both buttons, so it has to stay first.
const FormCase kForms[] = {
    {"ShowMessage", [](Alert& a, Alert::Action f) { a.ShowMessage("Alert", "Body", f); }, true, true, 0},
    {"ShowMessage_WithOk", [](Alert& a, Alert::Action f) { a.ShowMessage_WithOk("Alert", "Body", f); }, true,
     false, 0},
    {"ShowMessage_WithClose", [](Alert& a, Alert::Action f) { a.ShowMessage_WithClose("Alert", "Body", f); },
     false, true, 0},
    {"ShowMessage 2 s", [](Alert& a, Alert::Action f) { a.ShowMessage("Alert", "Body", 2, f); }, true, true,
     2},
    {"ShowMessage_WithOk 2 s", [](Alert& a, Alert::Action f) { a.ShowMessage_WithOk("Alert", "Body", 2, f); },
     true, false, 2},
    {"ShowMessage_WithClose 1.5 s",
     [](Alert& a, Alert::Action f) { a.ShowMessage_WithClose("Alert", "Body", 1.5f, f); }, false, true, 1.5},
};

TEST_F(AlertTest, EachFormShowsItsButtonsAndClosesByItselfOnlyWhenGivenATime) {
    // All forms run on the same alert, so each one must also undo the button choice left by the
    // one before.
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Show(c.form);
        EXPECT_EQ(alert.header_Text->text, "Alert");
        EXPECT_EQ(alert.message_Text->text, "Body");
        EXPECT_EQ(Shown(alert.ok_btn), c.ok);
        EXPECT_EQ(Shown(alert.close_btn), c.close);
        if (c.closeTime == 0) {
            // Ten seconds is well beyond the longest closing time in the table.
            StepFor(10);
            EXPECT_TRUE(panel.ActiveSelf());
            alert.Close_Fun();
            StepFor(0.5);
        } else {
            // With a time of 2 s the close starts at 2 s and ends at 2.5 s: the panel is still
            // active at 2.49 s and gone one hundredth later.
            StepFor(c.closeTime + 0.49);
            EXPECT_TRUE(panel.ActiveSelf()) << "the 0.5 s close is still running";
            StepFor(0.01);
        }
        EXPECT_FALSE(panel.ActiveSelf());
        EXPECT_TRUE(answers.empty()) << "the action runs only on a tap";
    }
}

TEST_F(AlertTest, ATapAnswersAtOnceAndClosesTheAlertATenthOfASecondLater) {
    struct Case {
        const char* name;
        bool ok;
    };
    for (const Case& c : {Case{"ok_btn", true}, Case{"close_btn", false}}) {
        SCOPED_TRACE(c.name);
        answers.clear();
        Show(kForms[0].form);
        // Lets the opening animation finish, so the box is at full scale and a later change can
        // only come from closing.
        StepFor(0.5);
        sounds.Clear();
        (c.ok ? alert.ok_btn : alert.close_btn)->Click();
        EXPECT_EQ(answers, std::vector<bool>{c.ok});
        EXPECT_EQ(sounds.Journal(), std::vector<std::string>{"play Click_Source"});
        EXPECT_EQ(sounds.Pulses(), std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(50)});
        auto& box = *panel.GetComponent<DilogBox>()->box;
        // At 0.09 s the scheduled close is still pending; at 0.12 s it has fired and the box has
        // begun to shrink.
        StepFor(0.09);
        EXPECT_TRUE(alert.IsInvoking("Close_Fun"));
        EXPECT_EQ(box.LocalScale(), (ludo::Vec3{1, 1, 1}));
        StepFor(0.03);
        EXPECT_FALSE(alert.IsInvoking("Close_Fun"));
        EXPECT_NE(box.LocalScale(), (ludo::Vec3{1, 1, 1})) << "closing";
        StepFor(0.5);
        EXPECT_FALSE(panel.ActiveSelf());
    }
}

TEST_F(AlertTest, AButtonThatOutlivesTheAlertAnswersNothing) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ok_btn" : "close_btn");
        // A separate alert is used because this one gets destroyed, while the fixture's alert must
        // survive.
        Alert& shown = Alert::Build(Root("another alert"));
        shown.Object().SetActive(true);
        shown.ShowMessage("Alert", "Body", [this](bool answer) { answers.push_back(answer); });
        StepFor(0.5);
        // The handle is copied first, since shown must not be used after Destroy.
        ludo::Handle<ludo::Button> button = ok ? shown.ok_btn : shown.close_btn;
        shown.Destroy();
        Step();
        sounds.Clear();
        // The click itself succeeds, so the silence comes from the missing alert and not from a
        // dead button.
        ASSERT_TRUE(button->Click());
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(sounds.Journal().empty());
    }
}

TEST_F(AlertTest, WithoutASoundManagerATapIsSilentAndStillAnswersAndCloses) {
    soundManager.Destroy();
    Show(kForms[0].form);
    StepFor(0.5);
    sounds.Clear();
    alert.ok_btn->Click();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(sounds.Journal().empty());
    EXPECT_TRUE(sounds.Pulses().empty());
    // Covers the 0.1 s delay and the 0.5 s closing animation.
    StepFor(0.6);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(AlertTest, ShowingAgainRestoresTheButtonLabelsAndForgetsAPendingClose) {
    Show([](Alert& a, Alert::Action f) { a.ShowMessage("Alert", "Body", 1, f); });
    alert.SetButtonText("Retry", "Quit");
    EXPECT_EQ(Label(alert.ok_btn), "Retry");
    EXPECT_EQ(Label(alert.close_btn), "Quit");
    // Hidden before its one second is over, so that close is still pending when the alert is shown
    // again.
    panel.SetActive(false);
    Show(kForms[0].form);
    EXPECT_EQ(Label(alert.ok_btn), "OK");
    EXPECT_EQ(Label(alert.close_btn), "Close");
    EXPECT_EQ(panel.GetComponent<DilogBox>()->box->LocalScale(), (ludo::Vec3{0, 0, 0})) << "pops in";
    // Three seconds is past the first message's 1 s close, which would have hidden the panel had
    // it survived.
    StepFor(3);
    EXPECT_TRUE(panel.ActiveSelf());
}

// A tap does not use the action up: two taps call first twice. The next message replaces it, and a
// null action replaces it as well, so the last tap adds nothing.
TEST_F(AlertTest, TheActionIsKeptUntilTheNextMessage) {
    std::vector<std::string> heard;
    Show([&](Alert& a, Alert::Action) {
        a.ShowMessage("A", "first", [&](bool) { heard.push_back("first"); });
    });
    alert.ok_btn->Click();
    alert.ok_btn->Click();
    alert.ShowMessage("A", "second", [&](bool) { heard.push_back("second"); });
    alert.close_btn->Click();
    alert.ShowMessage("A", "none", nullptr);
    alert.close_btn->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "second"}));
}

}  // namespace
