#include <gtest/gtest.h>

#include <memory>

#include "app/GameManager.h"
#include "platform/engine/Image.h"
#include "platform/headless/HeadlessScreenCapture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

class ScreenShotTest : public ludo::testing::EngineTest {
  protected:
    void SetUp() override { Step(); }
    ludo::ViewObject* Overlay() const { return root.Obj.Get(); }

    std::shared_ptr<ludo::HeadlessScreenCapture> capture = std::make_shared<ludo::HeadlessScreenCapture>();
    ludo::testing::ScopedPlatformServices services{{.screenCapture = capture}};
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
};

TEST_F(ScreenShotTest, TheOverlayShowsTheFrameCapturedAtItsEndOverTheWholeScreen) {
    const ludo::Picture frame{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
    capture->SetPicture(frame);
    auto& container = Root("Obj_Container");
    root.Obj_Container = container.GetHandle();
    root.StartRoutine(root.ShowScreenShot());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->Parent(), &container);
    EXPECT_EQ(capture->CaptureCount(), 0) << "the frame is not drawn yet";
    Step();
    EXPECT_EQ(capture->CaptureCount(), 1);
    const auto* image = Overlay()->GetComponent<ludo::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->sprite.picture);
    EXPECT_EQ(image->sprite.picture->rgba, frame.rgba);
    EXPECT_EQ(Overlay()->Size(), loop.ScreenSize());

    // A second overlay replaces the first; the destroy removes it.
    auto first = root.Obj;
    root.StartRoutine(root.ShowScreenShot());
    Step();
    EXPECT_FALSE(first);
    ASSERT_NE(Overlay(), nullptr);
    root.DestoryScreenShot();
    Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(container.ChildCount(), 0u);
}

TEST_F(ScreenShotTest, AFailedCaptureLeavesNoOverlay) {
    capture->ClearPicture();
    root.StartRoutine(root.ShowScreenShot());
    Steps(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(root.Object().ChildCount(), 0u) << "without a container the overlay was made under the root";
}

}  // namespace
