/*
 * Exercises the loading overlay, which slides in when its object is shown, turns a wheel frame by
 * frame and can show a picture captured from a web view. The headless web view keeps a capture
 * request open until the test answers it with PNG bytes or a failure, so each test decides when
 * and how a capture ends. `continued` counts the runs of the continuation, which is due only after
 * a picture has been decoded and shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/headless/HeadlessWebViewCapture.h"
#include "screens/DilogBox.h"
#include "screens/Loader.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestPictures.h"

namespace {

// Encodes a one-coloured RGBA picture; its size is what a test can recognise again in the loader's
// texture.
std::vector<std::uint8_t> PngBytes(int width, int height) {
    const std::string png = ludo::TestPictures::Png(
        width, height, 4, ludo::TestPictures::Solid(width, height, {10, 20, 30, 255}));
    return {png.begin(), png.end()};
}

class LoaderTest : public ludo::testing::EngineTest {
  protected:
    Loader& loader = Loader::Build(Root("Loader_Obj"));
    ludo::ViewObject& overlay = loader.Object();
    ludo::ViewObject& wheel = *loader.rotate_transform;
    ludo::ViewObject& picture = loader.screenShot->Object();
    std::shared_ptr<ludo::HeadlessWebViewCapture> webView = std::make_shared<ludo::HeadlessWebViewCapture>();
    int continued = 0;
};

TEST_F(LoaderTest, ShowingSlidesInFromBelowWithItsTextAndNoPicture) {
    // Switched on beforehand, so that the check below sees the showing itself hide an old picture.
    picture.SetActive(true);
    overlay.SetActive(true);
    // No frame has run yet: activating the object is enough to put the box one screen height below
    // its place.
    EXPECT_EQ(overlay.GetComponent<DilogBox>()->box->LocalPosition(), (ludo::Vec3{0, -1920, 0}));
    EXPECT_EQ(loader.loaing_Text->text, "Loading...");
    EXPECT_FALSE(picture.ActiveSelf());
    StepFor(0.1);
    EXPECT_EQ(overlay.GetComponent<DilogBox>()->box->LocalPosition(), (ludo::Vec3{0, 0, 0}));
}

TEST_F(LoaderTest, TheWheelTurnsOnlyWhileTheOverlayIsShown) {
    Steps(3);
    EXPECT_FLOAT_EQ(wheel.Rotation(), 0) << "built hidden";
    overlay.SetActive(true);
    Steps(4);
    // The wheel turns by -5 degrees a frame, so four frames give -20.
    EXPECT_FLOAT_EQ(wheel.Rotation(), -20);
    loader.Close();
    StepFor(0.1);
    EXPECT_FALSE(overlay.ActiveSelf());
    // Read only once the overlay is hidden, because the close takes 0.1 s during which frames
    // still run.
    const float atClose = wheel.Rotation();
    Steps(5);
    EXPECT_FLOAT_EQ(wheel.Rotation(), atClose);
    overlay.SetActive(true);
    Step();
    // A new showing goes on from the angle where the wheel stopped; it does not start again at 0.
    EXPECT_FLOAT_EQ(wheel.Rotation(), atClose - 5);
}

TEST_F(LoaderTest, WithoutAUsableWebViewNoPictureIsAskedForAndTheContinuationNeverRuns) {
    overlay.SetActive(true);
    loader.ScreenShot_AndroidIOSAsync(nullptr, [this] { ++continued; });
    // The first call has no web view and the second has one that is not initialized. Both must
    // give up before a capture is requested.
    webView->initialized = false;
    loader.ScreenShot_AndroidIOSAsync(webView, [this] { ++continued; });
    StepFor(1);
    EXPECT_EQ(webView->CaptureCount(), 0);
    EXPECT_EQ(continued, 0);
}

TEST_F(LoaderTest, ACapturedPageBecomesTheTextureAndIsShownBeforeTheContinuation) {
    overlay.SetActive(true);
    bool shownFirst = false;
    // The picture's state is read inside the continuation, because a check made afterwards could
    // not tell which of the two came first.
    loader.ScreenShot_AndroidIOSAsync(webView, [&] {
        ++continued;
        shownFirst = picture.ActiveSelf();
    });
    Step();
    EXPECT_EQ(continued, 0) << "the capture answers later";
    // The answer decodes the bytes and runs the continuation within this call, with no frame in
    // between. Width and height differ so that a swap would be noticed.
    ASSERT_TRUE(webView->AnswerPicture(PngBytes(6, 4)));
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(shownFirst);
    ASSERT_TRUE(loader.texture);
    EXPECT_EQ(loader.texture->width, 6);
    EXPECT_EQ(loader.texture->height, 4);
    EXPECT_EQ(loader.screenShot->sprite.picture, loader.texture);

    // Closing hides the picture at once, but the texture stays with the loader.
    loader.Close();
    EXPECT_FALSE(picture.ActiveSelf());
    EXPECT_TRUE(loader.texture) << "the payment screen still shows it";
}

TEST_F(LoaderTest, AFailedOrUnreadableCaptureEndsWithoutTheContinuation) {
    overlay.SetActive(true);
    std::vector<std::string> errors;
    const int hook = ludo::Log::AddHook([&](const std::string& text, const std::string&, ludo::LogType type) {
        if (type == ludo::LogType::Error) {
            errors.push_back(text);
        }
    });
    loader.ScreenShot_AndroidIOSAsync(webView, [this] { ++continued; });
    // Two requests are open, so that one can fail outright and the other can answer with three
    // bytes that are no picture. Each must leave one error in the log.
    loader.ScreenShot_AndroidIOSAsync(webView, [this] { ++continued; });
    webView->AnswerFailure("no surface");
    webView->AnswerPicture({1, 2, 3});
    // The hook writes into a local vector, so it is removed before an ASSERT can leave the test
    // early.
    ludo::Log::RemoveHook(hook);
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(loader.texture);
    EXPECT_FALSE(picture.ActiveSelf());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no surface"), std::string::npos);
}

TEST_F(LoaderTest, ACaptureThatAnswersAfterTheOverlayIsGoneIsDropped) {
    overlay.SetActive(true);
    loader.ScreenShot_AndroidIOSAsync(webView, [this] { ++continued; });
    // From here on `loader`, `overlay` and `picture` refer to objects that are gone; the test may
    // touch only the web view and the counter.
    overlay.Destroy();
    Step();
    EXPECT_TRUE(webView->AnswerPicture(PngBytes(2, 2)));
    EXPECT_EQ(continued, 0);
}

}  // namespace
