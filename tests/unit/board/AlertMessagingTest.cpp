/*
 * Checks the notices that slide over the board. Each ShowData routine adds a cell under the host's
 * Content and fills in its texts and icon; the cell then slides from y -1920 to 0, stays, slides
 * out and is removed without regard to other notices. The tests move engine time by hand with
 * StepFor, and the headless sounds record what was played and vibrated.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/AlertMessaging.h"
#include "board/AlertMessagingCell.h"
#include "platform/engine/Ease.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"

namespace {

RequestResponseModel::MessageModel Notice(std::string type, bool sound = false) {
    RequestResponseModel::MessageModel m;
    m.messageType = std::move(type);
    m.messageTitle = "Title";
    m.messageBody = "Body";
    m.sound = sound;
    return m;
}

class AlertMessagingTest : public ludo::testing::EngineTest {
  protected:
    // The routine runs up to its first wait inside StartRoutine, so the cell can be read straight
    // afterwards without a frame.
    void Show(const RequestResponseModel::MessageModel& m) { host.StartRoutine(host.ShowData(m)); }
    ludo::ViewObject& Content() { return *host.Content; }
    // The index follows the order of showing among the notices still alive, so it shifts when an
    // older one goes.
    AlertMessagingCell& Cell(std::size_t i) {
        return *Content().Child(i)->GetComponent<AlertMessagingCell>();
    }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::testing::HeadlessSounds sounds{root, Root("TzSoundManager")};
    AlertMessaging& host = AlertMessaging::Build(Root("MessageBox_Obj"));
};

TEST_F(AlertMessagingTest, EachKnownTypeHasItsIconAndOthersShowTheirTextsWithout) {
    struct Case {
        const char* type;
        const char* icon;  // null: hidden
    };
    // The lower-case warning has no icon, which pins down that types are matched by exact case.
    const Case cases[] = {
        {"SkipTurn", "heart_SP"}, {"ThreeSixInARow", "dice_SP"}, {"Warning", "warning_SP"},
        {"Info", "info_SP"},      {"Error", "error_SP"},         {"Success", "success_SP"},
        {"PawnKilled", nullptr},  {"MatchDraw", nullptr},        {"FinalTurn", nullptr},
        {"GameLeft", nullptr},    {"warning", nullptr},          {"", nullptr},
    };
    // No time passes in this loop, so all the notices stay and cell i belongs to case i.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        Show(Notice(cases[i].type));
        AlertMessagingCell& cell = Cell(i);
        EXPECT_EQ(cell.title->text, "Title");
        EXPECT_EQ(cell.message->text, "Body");
        EXPECT_EQ(cell.img->Enabled(), cases[i].icon != nullptr);
        if (cases[i].icon != nullptr) {
            EXPECT_EQ(cell.img->sprite.name, cases[i].icon);
        }
    }
}

TEST_F(AlertMessagingTest, ANoticeSlidesDownStaysThreeSecondsAndIsGoneAfterAboutThreePointFour) {
    Show(Notice("PawnKilled"));
    ludo::ViewObject& notice = *Content().Child(0);
    EXPECT_EQ(notice.Name(), "AlertMessagingCell");
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, -1920);
    StepFor(0.1);
    // Halfway through the 0.2 s slide the ease has covered about 0.969 of the way, which leaves y
    // near -60.
    EXPECT_NEAR(notice.LocalPosition().y, -1920 * (1 - ludo::Evaluate(ludo::Ease::OutExpo, 0.5f)), 0.05);
    StepFor(0.1);
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, 0);
    StepFor(2.9);
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, 0) << "3.1 s";
    // Started when the first notice is 3.1 s old, so the two overlap and their ends can be told
    // apart.
    Show(Notice("Info"));
    StepFor(0.15);
    EXPECT_LT(notice.LocalPosition().y, 0) << "on its way out at 3.25 s";
    EXPECT_EQ(Content().ChildCount(), 2u) << "each notice lives on its own";
    StepFor(0.2);
    EXPECT_EQ(Content().ChildCount(), 1u) << "the first is gone at 3.45 s";
    EXPECT_EQ(Cell(0).img->sprite.name, "info_SP");
    // The second notice is now 3.3 s old and still there; the next 0.15 s take it past its end.
    StepFor(2.95);
    EXPECT_EQ(Content().ChildCount(), 1u);
    StepFor(0.15);
    EXPECT_EQ(Content().ChildCount(), 0u);
}

TEST_F(AlertMessagingTest, ACellRemovedWhileItsNoticeSlidesInIsNotCalledBack) {
    Show(Notice("Info"));
    ludo::ViewObject& notice = *Content().Child(0);
    StepFor(0.1);
    // Removes only the cell component; the notice object and its running slide remain.
    Cell(0).Destroy();
    StepFor(0.2);
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, 0) << "the slide belongs to the notice and ends";
    StepFor(3.5);
    EXPECT_EQ(Content().ChildCount(), 1u) << "without its cell nobody slides the notice away";
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, 0);
}

TEST_F(AlertMessagingTest, ASoundedNoticeRingsAndVibratesAndTheRoutineEndsAfterOneFrame) {
    Step();  // the sound manager's start
    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "sounded" : "quiet");
        sounds.Clear();
        // The routine is over after one frame although the notice stays for seconds, so a caller
        // waiting on it is not held up for the notice's lifetime.
        const auto id = host.StartRoutine(host.ShowData(Notice("Info", sound)));
        EXPECT_TRUE(host.IsRoutineRunning(id));
        Step();
        EXPECT_FALSE(host.IsRoutineRunning(id));
        EXPECT_EQ(sounds.Journal(),
                  sound ? std::vector<std::string>{"play Alert_Source"} : std::vector<std::string>{});
        // The vector is built from a count and a value: one pulse of 50 ms, or none.
        EXPECT_EQ(sounds.Pulses(),
                  std::vector<std::chrono::milliseconds>(sound ? 1 : 0, std::chrono::milliseconds(50)));
    }
}

}  // namespace
