/*
 * Feeds presses and releases in device pixels through a letterbox into a small view tree, and
 * checks which control, if any, takes the tap. Buttons append their names to a shared list, so a
 * test can tell both who was clicked and in what order. The value returned by the release tells
 * whether a control acted on the tap.
 */
#include "platform/render/PointerInput.h"

#include <gtest/gtest.h>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "tests/support/EngineTest.h"

namespace ludo::testing {
namespace {

// A 200 x 400 layout shown in a 400 x 800 window, so every layout pixel is two device pixels and device
// (x, y) is layout (x / 2, 400 - y / 2).
class PointerInputTest : public EngineTest {
  protected:
    void SetUp() override {
        // The screen object sits at the layout's centre, so its children's positions are offsets
        // from (100, 200).
        loop.SetScreenSize({200, 400});
        screen = &Root("Screen");
        screen->SetLocalPosition({100, 200, 0});
        screen->SetSize({200, 400});
    }

    Button& MakeButton(ViewObject& parent, const std::string& name, Vec3 position, Vec2 size) {
        ViewObject& object = parent.CreateChild(name);
        object.SetLocalPosition(position);
        object.SetSize(size);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        // The name is captured by copy, because the listener runs after this call has returned.
        button.AddListener(object, [this, name] { clicks.push_back(name); });
        return button;
    }
    bool Tap(double x, double y) {
        input.Press(box, x, y);
        return input.Release(box, x, y);
    }

    Letterbox box = Letterbox::Fit({200, 400}, 400, 800);
    PointerInput input{loop};
    ViewObject* screen = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(PointerInputTest, TheTopmostControlUnderThePointerTakesTheTap) {
    // "Low" is at layout (100, 300), device (200, 200); "High" overlaps its right half and is drawn later.
    MakeButton(*screen, "Low", {0, 100, 0}, {60, 60});
    MakeButton(*screen, "High", {30, 100, 0}, {60, 60});

    // "Low" covers device x 140 to 260 and "High" 200 to 320, so 180 is in "Low" alone and 230 is
    // in both.
    EXPECT_TRUE(Tap(180, 200));
    EXPECT_TRUE(Tap(230, 200));
    EXPECT_FALSE(Tap(200, 600));  // nothing there
    EXPECT_EQ(clicks, (std::vector<std::string>{"Low", "High"}));
}

TEST_F(PointerInputTest, ATapOnAChildReachesTheButtonAboveIt) {
    Button& button = MakeButton(*screen, "Dice", {0, 0, 0}, {100, 100});
    ViewObject& face = button.Object().CreateChild("Face");
    face.SetSize({40, 40});
    face.AddComponent<Image>();
    face.CreateChild("Label").AddComponent<TextLabel>().text = "6";

    // This is the centre, where the label, the face and the button all lie. The label and the face
    // have no button of their own, so the tap must climb to "Dice".
    EXPECT_TRUE(Tap(200, 400));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Dice"}));
}

TEST_F(PointerInputTest, BlockersAndGroupsDecideWhetherATapGetsThrough) {
    MakeButton(*screen, "Under", {0, 0, 0}, {100, 100});
    ViewObject& panel = screen->CreateChild("Panel");
    panel.SetSize({200, 400});
    OpacityGroup& group = panel.AddComponent<OpacityGroup>();
    Button& over = MakeButton(panel, "Over", {0, 0, 0}, {100, 100});

    // The settings build on each other. While the group blocks, a disabled "Over" swallows the tap
    // and "Under" hears nothing; once the group stops blocking, or the panel is inactive, the tap
    // falls through.
    group.interactable = false;
    EXPECT_FALSE(Tap(200, 400));
    group.interactable = true;
    over.interactable = false;
    EXPECT_FALSE(Tap(200, 400));
    group.blocksRaycasts = false;
    EXPECT_TRUE(Tap(200, 400));
    panel.SetActive(false);
    group.blocksRaycasts = true;
    EXPECT_TRUE(Tap(200, 400));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Under"}));
}

TEST_F(PointerInputTest, APressAndAReleaseOnTheSameControlMakeATap) {
    MakeButton(*screen, "A", {-50, 0, 0}, {80, 80});
    MakeButton(*screen, "B", {50, 0, 0}, {80, 80});
    // "A" covers device x 20 to 180 and "B" 220 to 380, so the press is on one and the release on
    // the other.
    input.Press(box, 100, 400);
    EXPECT_FALSE(input.Release(box, 300, 400));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerInputTest, HitsFollowRotationAndScaleAndTogglesFlip) {
    ViewObject& arm = screen->CreateChild("Arm");
    arm.SetRotation(90);
    arm.SetLocalScale({2, 2, 1});
    ViewObject& switchObject = arm.CreateChild("Switch");
    switchObject.SetLocalPosition({40, 0, 0});  // turned up and doubled: layout (100, 280)
    switchObject.SetSize({20, 10});
    Toggle& toggle = switchObject.AddComponent<Toggle>();

    EXPECT_FALSE(Tap(360, 400));  // where it would be unturned
    // The offset (40, 0) doubles to (80, 0) and turns to (0, 80), which gives layout (100, 280)
    // and device (200, 240).
    EXPECT_TRUE(Tap(200, 240));
    EXPECT_TRUE(toggle.IsOn());
}

}  // namespace
}  // namespace ludo::testing
