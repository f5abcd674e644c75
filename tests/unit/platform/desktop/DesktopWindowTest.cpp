#include "platform/desktop/DesktopWindow.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/KeyInput.h"
#include "platform/ScreenCapture.h"
#include "platform/desktop/DesktopKeyInput.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/ViewRenderer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbDisplay.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

class BackKeyWatcher : public Behaviour {
  public:
    std::shared_ptr<KeyInput> keys;
    int presses = 0;
    void Update() override { presses += keys->GetKeyDown(kKeyEscape) ? 1 : 0; }
};

struct Rgb {
    int r, g, b;
};

Rgb PixelOf(cairo_surface_t* surface, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto p =
        *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

// A window of 400 x 480 shows the 1080 x 1920 layout at a quarter, 270 x 480, with bars of 65 pixels on
// either side; the red button of 300 x 300 in the middle of the layout lands at (200, 240).
TEST(DesktopWindowTest, TheWindowDrawsTheTreeLetterboxedAndAClickRunsTheButtonsHandler) {
    std::string error;
    const XvfbDisplay* display = XvfbDisplay::Shared(&error);
    ASSERT_TRUE(display) << error;

    ManualClock clock;
    FrameLoop loop(clock);
    ViewObject& canvas = loop.Scenes().ActiveScene().CreateRoot("Canvas");
    canvas.SetLocalPosition({540, 960, 0});
    canvas.SetSize({1080, 1920});
    canvas.AddComponent<Image>().color = {1, 1, 1, 1};
    ViewObject& dice = canvas.CreateChild("dice_Obj");
    dice.SetSize({300, 300});
    dice.AddComponent<Image>().color = {1, 0, 0, 1};
    int clicks = 0;
    dice.AddComponent<Button>().AddListener(dice, [&clicks] { ++clicks; });

    ViewRenderer renderer;
    DesktopWindow window(loop, renderer);
    BackKeyWatcher& watcher = canvas.AddComponent<BackKeyWatcher>();
    watcher.keys = window.Keys();
    ASSERT_TRUE(window.Open({"Ludo test", 400, 480}, &error)) << error;
    ASSERT_TRUE(window.RunUntil(
        [&] { return loop.Times().frame > 2 && window.FramesDrawn() > 0 && window.Width() == 400; }, 15s));
    EXPECT_EQ(window.Height(), 480);

    TempFolder folder;
    const std::string file = (folder.Path() / "window.png").string();
    ASSERT_TRUE(window.Screenshot(file, &error)) << error;
    SurfacePtr shot(cairo_image_surface_create_from_png(file.c_str()));
    ASSERT_EQ(cairo_image_surface_get_width(shot.get()), 400);
    const Rgb centre = PixelOf(shot.get(), 200, 240);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(PixelOf(shot.get(), 100, 240).g, 255);  // the white canvas beside the button
    EXPECT_EQ(PixelOf(shot.get(), 30, 240).g, 0);     // the bar

    Picture captured;
    ASSERT_TRUE(window.Capture()->Capture(captured));
    EXPECT_EQ(captured.width, 400);
    EXPECT_EQ(captured.height, 480);

    XTestInput input;
    ASSERT_TRUE(input.Open(display->Name(), &error)) << error;
    gint originX = 0;
    gint originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(window.DrawingArea()), &originX, &originY);
    input.Click(originX + 30, originY + 240);  // the bar takes no taps
    input.Click(originX + 200, originY + 240);
    EXPECT_TRUE(window.RunUntil([&] { return clicks > 0; }, 15s));
    EXPECT_EQ(clicks, 1);

    input.PressEscape();
    EXPECT_TRUE(window.RunUntil([&] { return watcher.presses > 0; }, 15s));
    const long long frames = loop.Times().frame;
    window.RunUntil([&] { return loop.Times().frame > frames + 3; }, 15s);
    EXPECT_EQ(watcher.presses, 1);  // down for one frame only

    // A wider window keeps the layout's aspect: the button stays in the middle, square.
    gtk_window_resize(GTK_WINDOW(gtk_widget_get_toplevel(window.DrawingArea())), 800, 480);
    ASSERT_TRUE(window.RunUntil([&] { return window.Width() == 800; }, 15s));
    ASSERT_TRUE(window.Screenshot(file, &error)) << error;
    shot.reset(cairo_image_surface_create_from_png(file.c_str()));
    EXPECT_EQ(PixelOf(shot.get(), 400, 240).r, 255);
    EXPECT_EQ(PixelOf(shot.get(), 400, 240).g, 0);
    EXPECT_EQ(PixelOf(shot.get(), 250, 240).g, 0);  // in the wider bar now
    window.Close();
    loop.Scenes().DestroyAll();
}

// Holds the main loop once, in the frame it is asked to, as a blocking call would.
class Stall : public Behaviour {
  public:
    bool wanted = false;
    void Update() override {
        if (wanted) {
            wanted = false;
            std::this_thread::sleep_for(120ms);
        }
    }
};

// The window tells how long it showed nothing new at worst, whatever held the main loop.
TEST(DesktopWindowTest, AStallOfTheMainLoopIsTheWindowsLongestFrame) {
    std::string error;
    ASSERT_TRUE(XvfbDisplay::Shared(&error)) << error;
    ManualClock clock;
    FrameLoop loop(clock);
    ViewObject& canvas = loop.Scenes().ActiveScene().CreateRoot("Canvas");
    canvas.SetLocalPosition({540, 960, 0});
    canvas.SetSize({1080, 1920});
    canvas.AddComponent<Image>().color = {1, 1, 1, 1};
    Stall& stall = canvas.AddComponent<Stall>();
    ViewRenderer renderer;
    DesktopWindow window(loop, renderer);
    ASSERT_TRUE(window.Open({"Ludo test", 200, 240}, &error)) << error;
    ASSERT_TRUE(window.RunUntil([&] { return window.FramesDrawn() > 0 && loop.Times().frame > 3; }, 15s));
    stall.wanted = true;
    const long long frames = loop.Times().frame;
    ASSERT_TRUE(window.RunUntil([&] { return loop.Times().frame > frames + 3; }, 15s));
    EXPECT_GE(window.LongestFrame(), 120ms);
    window.Close();
    loop.Scenes().DestroyAll();
}

TEST(DesktopKeyInputTest, AKeyPressedBetweenFramesIsDownForTheNextFrameOnly) {
    DesktopKeyInput keys;
    keys.KeyPressed(kKeyEscape);
    EXPECT_FALSE(keys.GetKeyDown(kKeyEscape));
    keys.BeginFrame();
    EXPECT_TRUE(keys.GetKeyDown(kKeyEscape));
    keys.BeginFrame();
    EXPECT_FALSE(keys.GetKeyDown(kKeyEscape));
}

}  // namespace
}  // namespace ludo::testing
