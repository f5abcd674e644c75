#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/desktop/DesktopWindow.h"
#include "platform/render/Letterbox.h"
#include "platform/render/ViewRenderer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

using namespace std::chrono_literals;

// The game screen in a real window: it draws, and a pointer click on the local seat's dice sends one
// "RollDice", exactly as a player's click would.
class GameWindowTest : public GamePlaySceneTest {};

TEST_F(GameWindowTest, TheWindowDrawsTheGameAndAClickOnTheDiceRollsIt) {
    std::string error;
    const ludo::testing::XvfbDisplay* display = ludo::testing::XvfbDisplay::Shared(&error);
    ASSERT_TRUE(display) << error;
    OpenScreen();
    Chairs chairs;
    ShowDetail(chairs);
    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(1.1);
    ludo::ViewObject& dice = *canvas->Find("GamePlayManager/gamePlay/playerController/Seat0/main_dice_Obj");
    ASSERT_TRUE(dice.ActiveInHierarchy());

    ludo::ViewRenderer renderer;
    ludo::DesktopWindow window(loop, renderer);
    ASSERT_TRUE(window.Open({"Ludo", 540, 960}, &error)) << error;
    const long long opened = loop.Times().frame;
    ASSERT_TRUE(window.RunUntil(
        [&] { return loop.Times().frame > opened + 2 && window.FramesDrawn() > 0 && window.Width() == 540; },
        20s));
    ludo::testing::TempFolder folder;
    const std::string file = (folder.Path() / "game.png").string();
    ASSERT_TRUE(window.Screenshot(file, &error)) << error;

    // Where the dice is on the screen: layout pixels (y up) through the window's letterbox.
    const ludo::Letterbox box = window.CurrentLetterbox();
    const ludo::Vec3 at = dice.Position();
    const int x = static_cast<int>(box.offsetX + at.x * box.scale);
    const int y = static_cast<int>(box.offsetY + (box.layout.y - at.y) * box.scale);
    ludo::testing::XTestInput input;
    ASSERT_TRUE(input.Open(display->Name(), &error)) << error;
    gint originX = 0;
    gint originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(window.DrawingArea()), &originX, &originY);
    EXPECT_EQ(Sent("RollDice"), 0);
    input.Click(originX + x, originY + y);
    EXPECT_TRUE(window.RunUntil([&] { return Sent("RollDice") > 0; }, 20s));
    EXPECT_EQ(Sent("RollDice"), 1);
    window.Close();
}

}  // namespace
}  // namespace scenes_test
