#include "platform/render/RendererScreenCapture.h"

#include <gtest/gtest.h>

#include "tests/unit/platform/render/RenderFixture.h"

namespace ludo::testing {
namespace {

TEST_F(RenderTest, TheRenderersCaptureDrawsTheCurrentTreeAtTheScreensSize) {
    Box(Backdrop(), "Red", {0, 0, 0}, {100, 100}, {1, 0, 0, 0.5f});
    RendererScreenCapture::Size size{20, 40};
    RendererScreenCapture capture(renderer, loop, [&size] { return size; });

    Picture picture;
    ASSERT_TRUE(capture.Capture(picture));
    ASSERT_EQ(picture.width, 20);
    ASSERT_EQ(picture.height, 40);
    // The centre of the layout: half red over the black backdrop, opaque, in straight RGBA.
    const std::size_t centre = (20 * 20 + 10) * 4;
    EXPECT_NEAR(picture.rgba[centre], 128, 2);
    EXPECT_EQ(picture.rgba[centre + 1], 0);
    EXPECT_EQ(picture.rgba[centre + 3], 255);
    // The letterbox bars are black too.
    EXPECT_EQ(picture.rgba[3], 255);

    size = {0, 0};
    picture.width = 3;
    EXPECT_FALSE(capture.Capture(picture));
    EXPECT_EQ(picture.width, 3);
}

}  // namespace
}  // namespace ludo::testing
