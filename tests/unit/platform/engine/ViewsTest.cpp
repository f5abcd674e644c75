/*
 * Checks the ready-made view components: buttons, toggles, sliders, row and column layouts, the
 * animation controller and templates. Input components answer at once when called, while layouts
 * place their children during a frame, so those tests change the tree, step and then read
 * positions. A child's position is its centre, measured from the middle of its parent, with y
 * growing upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationController.h"
#include "platform/engine/Button.h"
#include "platform/engine/HorizontalLayout.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/VerticalLayout.h"
#include "platform/engine/ViewTemplate.h"
#include "tests/support/EngineTest.h"

namespace ludo {
namespace {

using testing::EngineTest;

TEST_F(EngineTest, AButtonTakesTapsOnlyWhenInteractableAndShown) {
    auto& object = Root("OK_Btn");
    auto& button = object.AddComponent<Button>();
    int taps = 0;
    button.AddListener(object, [&] { ++taps; });
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    // Each condition is restored before the next is broken, so every refusal has a single cause.
    button.interactable = true;
    object.SetActive(false);
    EXPECT_FALSE(button.Click());
    object.SetActive(true);
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(taps, 1);
}

TEST_F(EngineTest, TogglesAndSlidersTellTheirListenersOfChanges) {
    auto& toggle = Root("soundTG").AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle.AddListener(toggle, [&](bool on) { heard.push_back(on); });
    toggle.SetIsOn(true);
    // Setting the value it already has tells nobody. Click then flips it to off, and the last call
    // changes it silently, so just two changes are heard.
    toggle.SetIsOn(true);
    toggle.Click();
    toggle.SetIsOn(true, false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle.IsOn());

    auto& slider = Root("progress").AddComponent<Slider>();
    // Set before the value, since SetValue limits to the range in force: 150 becomes 100, and -3
    // becomes 0.
    slider.maxValue = 100;
    slider.SetValue(150);
    EXPECT_FLOAT_EQ(slider.Value(), 100);
    slider.SetValue(-3);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0);
}

TEST_F(EngineTest, AHorizontalLayoutCentresItsShownChildren) {
    auto& row = Root("Row");
    auto& layout = row.AddComponent<HorizontalLayout>();
    layout.spacing = 10;
    for (const char* name : {"a", "b", "c"}) {
        row.CreateChild(name).SetSize({100, 100});
    }
    row.Find("b")->SetActive(false);
    Step();
    // Two shown children take 100 + 10 + 100 = 210, so the row starts at -105 and the first centre
    // is 50 further on. The hidden one takes neither width nor spacing.
    EXPECT_FLOAT_EQ(row.Find("a")->LocalPosition().x, -55);
    EXPECT_FLOAT_EQ(row.Find("c")->LocalPosition().x, 55);

    layout.SetEnabled(false);
    row.Find("b")->SetActive(true);
    Step();
    // With b shown again, a working layout would have moved it to -110.
    EXPECT_FLOAT_EQ(row.Find("a")->LocalPosition().x, -55) << "a disabled layout leaves its children";
}

// Tokens on one square: two keep their spacing, four close up to the widest the square allows.
TEST_F(EngineTest, AHorizontalLayoutWithAMaximumWidthOverlapsACrowdEvenly) {
    auto& row = Root("Row");
    auto& layout = row.AddComponent<HorizontalLayout>();
    layout.spacing = 8;
    layout.maxWidth = 96;
    const auto centres = [this, &row](int n) {
        // Destroy only marks a child, so the list doesn't change while this loop walks it. The old
        // children are still there when the new ones are added.
        for (const auto& child : row.Children()) {
            child->Destroy();
        }
        for (int i = 0; i < n; ++i) {
            row.CreateChild("t" + std::to_string(i)).SetSize({24, 24});
        }
        Step();
        std::vector<float> xs;
        for (const auto& child : row.Children()) {
            // Keeps children that are waiting to be destroyed out of the result.
            if (!child->IsDestroyQueued()) {
                xs.push_back(child->LocalPosition().x);
            }
        }
        return xs;
    };
    EXPECT_EQ(centres(1), (std::vector<float>{0}));
    EXPECT_EQ(centres(2), (std::vector<float>{-16, 16}));
    // Centres are 24 + 8 = 32 apart. Three children need 88, which fits within 96.
    EXPECT_EQ(centres(3), (std::vector<float>{-32, 0, 32}));
    // Four would need 120. The step between centres shrinks to (96 - 24) / 3 = 24, and the first
    // centre is at -48 + 12 = -36.
    EXPECT_EQ(centres(4), (std::vector<float>{-36, -12, 12, 36})) << "closed up to 96 wide";
}

TEST_F(EngineTest, ACentredVerticalLayoutKeepsItsShownLinesInTheMiddle) {
    auto& panel = Root("Panel");
    panel.SetSize({400, 120});
    auto& layout = panel.AddComponent<VerticalLayout>();
    layout.centred = true;
    layout.spacing = 4;
    for (const char* name : {"a", "b", "c"}) {
        panel.CreateChild(name).SetSize({300, 30});
    }
    Step();
    // The lines take 3 * 30 + 2 * 4 = 98 of the panel's 120. The block starts at 49, which puts
    // the first centre at 34.
    EXPECT_FLOAT_EQ(panel.Find("a")->LocalPosition().y, 34);
    EXPECT_FLOAT_EQ(panel.Find("b")->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(panel.Find("c")->LocalPosition().y, -34);
    panel.Find("b")->SetActive(false);
    panel.Find("c")->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(panel.Find("a")->LocalPosition().y, 0) << "one line sits in the middle";
}

TEST_F(EngineTest, AVerticalLayoutListsItsShownChildrenFromItsTopEdge) {
    auto& list = Root("List");
    list.SetSize({400, 500});
    auto& layout = list.AddComponent<VerticalLayout>();
    layout.spacing = 20;
    for (const char* name : {"a", "b", "c"}) {
        list.CreateChild(name).SetSize({300, 100});
    }
    // Pushed aside first, so that the check on x shows the layout setting it and not just leaving
    // it at 0.
    list.Find("a")->SetLocalPosition({40, 0, 0});
    list.Find("b")->SetActive(false);
    Step();
    // The top edge is at 250, and half of the row's height of 100 below it is 200. The next shown
    // row is at 250 - 100 - 20 - 50 = 80.
    EXPECT_FLOAT_EQ(list.Find("a")->LocalPosition().y, 200) << "its top on the list's top edge";
    EXPECT_FLOAT_EQ(list.Find("a")->LocalPosition().x, 0) << "centred across";
    EXPECT_FLOAT_EQ(list.Find("c")->LocalPosition().y, 80) << "a hidden row takes no room";
    list.Find("a")->Destroy();
    Step();
    EXPECT_FLOAT_EQ(list.Find("c")->LocalPosition().y, 200) << "a destroyed row gives its room up";
}

TEST_F(EngineTest, AnAnimationControllerPlaysTheClipsItsParametersAreWiredTo) {
    auto& controller = Root("Dice").AddComponent<AnimationController>();
    std::vector<double> sampled;
    controller.AddClip("Roll", {0.05, false, [&](double t) { sampled.push_back(t); }});
    controller.OnTrigger("roll", "Roll");
    // Setting the integer to exactly 6 selects this clip. The name needs no added clip to become
    // the current one.
    controller.OnInteger("Value", 6, "Six");
    controller.SetTrigger("roll");
    EXPECT_EQ(controller.CurrentClip(), "Roll");
    // Ten steps are 0.1 s, twice the length of the clip. The last time passed to the sampler is
    // held at 0.05.
    Steps(10);
    EXPECT_DOUBLE_EQ(sampled.back(), 0.05) << "a clip stops on its last frame";
    controller.SetInteger("Value", 6);
    EXPECT_EQ(controller.CurrentClip(), "Six");
    EXPECT_EQ(controller.GetInteger("Value"), 6);
    controller.SetTrigger("unwired");
    // A trigger that isn't wired to a clip is still remembered as set.
    EXPECT_TRUE(controller.IsTriggerSet("unwired"));
    EXPECT_EQ(controller.TriggerCount("roll"), 1);
}

TEST_F(EngineTest, ATemplateMakesANewSubtreeEachTime) {
    // The function runs anew for each Instantiate, which creates the root under the given parent
    // and passes it in. The two results share no objects.
    ViewTemplate cell("Cell", [](ViewObject& root) { root.CreateChild("Text"); });
    auto& list = Root("List");
    ViewObject& first = cell.Instantiate(list);
    ViewObject& second = cell.Instantiate(list);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(list.ChildCount(), 2u);
    EXPECT_NE(second.Find("Text"), nullptr);
}

}  // namespace
}  // namespace ludo
