/*
 * Checks how a DilogBox moves or scales its box in and out while its backdrop fades, and in what
 * order a close reports back. Each test calls an open or close with a duration in seconds and
 * advances the loop with StepFor, so positions, scales and opacity are read at chosen moments of
 * the animation. The callbacks write what they saw into a shared journal, which proves their order
 * as well as that they ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Ease.h"
#include "screens/DilogBox.h"
#include "tests/support/EngineTest.h"

namespace {

using ludo::Ease;
using ludo::Evaluate;
using ludo::Vec3;

// One full layout width and height. A box resting at 0 is off screen once moved by this much, and
// the tests compare end positions with these values exactly.
constexpr float kWidth = 1080;
constexpr float kHeight = 1920;

// The references are initialised in declaration order and the later ones are read out of `dialog`,
// so it has to stay first. They are good only as long as the panel is not destroyed.
class DilogBoxTest : public ludo::testing::EngineTest {
  protected:
    DilogBox& dialog = DilogBox::Build(Root("Panel"));
    ludo::ViewObject& panel = dialog.Object();
    ludo::ViewObject& box = *dialog.box;
    ludo::OpacityGroup& backdrop = *dialog.background;
    std::vector<std::string> journal;
};

// One way to close, with the position and scale the box must hold when the animation is over.
struct CloseCase {
    const char* name;
    std::function<void(DilogBox&, DilogBox::Action)> close;
    Vec3 endPosition;
    Vec3 endScale;
};

// The slides leave the scale at 1 and the centre close leaves the position at 0. The 0.7 s in each
// row has to match the 0.69 + 0.01 s that the test steps through.
const CloseCase kCloses[] = {
    {"Close_Center",
     [](DilogBox& d, DilogBox::Action a) { d.Close_Center(0.7, std::move(a)); },
     {0, 0, 0},
     {0, 0, 0}},
    {"Close_Left",
     [](DilogBox& d, DilogBox::Action a) { d.Close_Left(0.7, std::move(a)); },
     {-kWidth, 0, 0},
     {1, 1, 1}},
    {"Close_Right",
     [](DilogBox& d, DilogBox::Action a) { d.Close_Right(0.7, std::move(a)); },
     {kWidth, 0, 0},
     {1, 1, 1}},
    {"Close_Top",
     [](DilogBox& d, DilogBox::Action a) { d.Close_Top(0.7, std::move(a)); },
     {0, kHeight, 0},
     {1, 1, 1}},
    {"Close_Bottom",
     [](DilogBox& d, DilogBox::Action a) { d.Close_Bottom(0.7, std::move(a)); },
     {0, -kHeight, 0},
     {1, 1, 1}},
};

TEST_F(DilogBoxTest, EveryCloseRunsTheStoredActionHidesThePanelAndOnlyThenCallsBack) {
    // The dialog keeps the action given to this open: all five closes below are expected to run it
    // again, although none of them is given it.
    dialog.Open_Left(0.1,
                     [this] { journal.push_back(panel.ActiveSelf() ? "stored, shown" : "stored, hidden"); });
    StepFor(0.2);
    for (const CloseCase& c : kCloses) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The close before this one left the panel hidden and the box moved away or shrunk, so
        // each pass puts them back at rest.
        panel.SetActive(true);
        box.SetLocalPosition({0, 0, 0});
        box.SetLocalScale({1, 1, 1});
        c.close(dialog, [this] { journal.push_back(panel.ActiveSelf() ? "done, shown" : "done, hidden"); });
        // One hundredth of a second before the end neither callback may have run. The rest of the
        // time brings both, the stored one while the panel is still active and the close's own
        // once it is hidden.
        StepFor(0.69);
        EXPECT_TRUE(journal.empty());
        StepFor(0.01);
        EXPECT_EQ(journal, (std::vector<std::string>{"stored, shown", "done, hidden"}));
        EXPECT_EQ(box.LocalPosition(), c.endPosition);
        EXPECT_EQ(box.LocalScale(), c.endScale);
        EXPECT_FLOAT_EQ(backdrop.alpha, 0);
    }
}

TEST_F(DilogBoxTest, TheFlagsChooseBetweenHidingDestroyingAndKeepingThePanel) {
    struct Case {
        bool isOff;
        bool isDestory;
        bool shown;
        bool destroyed;
    };
    // isOff decides whether a close touches the panel at all, and isDestory then turns hiding into
    // destroying. With isOff false the panel stays shown even though isDestory is true.
    const Case cases[] = {{true, false, false, false}, {true, true, false, true}, {false, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "isOff " << c.isOff << " isDestory " << c.isDestory);
        DilogBox& other = DilogBox::Build(Root("Other"));
        other.isOff = c.isOff;
        other.isDestory = c.isDestory;
        // A handle is held instead of a reference because one case destroys the object; the handle
        // then tests false, and `shown` is not looked at.
        auto object = other.Object().GetHandle();
        other.Close_Bottom(0.1, nullptr);
        StepFor(0.1);
        EXPECT_EQ(!object, c.destroyed);
        if (object) {
            EXPECT_EQ(object->ActiveSelf(), c.shown);
        }
    }
}

TEST_F(DilogBoxTest, OpensStartOffScreenOrAtScaleZeroAndComeToRestWithTheirCurves) {
    struct Case {
        const char* name;
        std::function<void(DilogBox&)> open;
        Vec3 start;
        Ease ease;
    };
    const Case cases[] = {
        {"Open_Bottom", [](DilogBox& d) { d.Open_Bottom(0.1); }, {0, -kHeight, 0}, Ease::OutExpo},
        {"Open_Top", [](DilogBox& d) { d.Open_Top(0.1); }, {0, kHeight, 0}, Ease::OutExpo},
        {"Open_Right", [](DilogBox& d) { d.Open_Right(0.1); }, {kWidth, 0, 0}, Ease::OutExpo},
        {"Open_Left", [](DilogBox& d) { d.Open_Left(0.1, nullptr); }, {-kWidth, 0, 0}, Ease::OutExpo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values that belong to no opening, so the checks before the first step prove that the
        // open itself sets the start position and clears the backdrop.
        box.SetLocalPosition({5, 5, 0});
        backdrop.alpha = 0.5f;
        c.open(dialog);
        EXPECT_EQ(box.LocalPosition(), c.start);
        EXPECT_FLOAT_EQ(backdrop.alpha, 0);
        StepFor(0.05);
        // The box travels from its start to 0, so what is left is the start times the share not
        // yet covered. An eased share of 0.9 would leave a box that began at -1080 at -108.
        const Vec3 halfway = c.start * (1 - Evaluate(c.ease, 0.5f));
        EXPECT_NEAR(box.LocalPosition().x, halfway.x, 0.05);
        EXPECT_NEAR(box.LocalPosition().y, halfway.y, 0.05);
        StepFor(0.05);
        EXPECT_EQ(box.LocalPosition(), (Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(backdrop.alpha, 1);
    }
}

TEST_F(DilogBoxTest, TheCentrePopOvershootsOnTheWayInAndOut) {
    box.SetLocalPosition({30, 40, 0});
    dialog.Open_Center(0.5);
    EXPECT_EQ(box.LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(box.LocalScale(), (Vec3{0, 0, 0}));
    StepFor(0.25);
    // OutBack passes 1 before it settles, so half way through the box is larger than its full
    // size.
    EXPECT_NEAR(box.LocalScale().x, Evaluate(Ease::OutBack, 0.5f), 1e-3);
    EXPECT_GT(box.LocalScale().x, 1);
    StepFor(0.25);
    EXPECT_EQ(box.LocalScale(), (Vec3{1, 1, 1}));

    // An odd scale left on the box, to show that the close resets it to 1 before it starts to
    // shrink.
    box.SetLocalScale({0.3f, 0.3f, 1});
    dialog.Close_Center(0.5, nullptr);
    EXPECT_EQ(box.LocalScale(), (Vec3{1, 1, 1})) << "a close starts from full size";
    EXPECT_FLOAT_EQ(backdrop.alpha, 1);
    StepFor(0.25);
    // InBack dips below 0 at first, so 1 minus it is above 1: the box swells a little before it
    // shrinks.
    EXPECT_NEAR(box.LocalScale().x, 1 - Evaluate(Ease::InBack, 0.5f), 1e-3);
}

TEST_F(DilogBoxTest, AnOpenDuringACloseKeepsThePanelShown) {
    dialog.Close_Center(0.5, [this] { journal.push_back("closed"); });
    StepFor(0.2);
    // The open comes 0.2 s into a 0.5 s close. The second that follows runs well past the close's
    // own end, so a close still alive would hide the panel and write to the journal.
    dialog.Open_Center(0.5);
    StepFor(1.0);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(box.LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(journal.empty());
}

}  // namespace
