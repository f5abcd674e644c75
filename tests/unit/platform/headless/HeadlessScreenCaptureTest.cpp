/*
 * Checks that a capture without a picture fails and still counts, and that a given picture comes
 * back unchanged.
 */
#include "platform/headless/HeadlessScreenCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ludo {
namespace {

TEST(HeadlessScreenCaptureTest, AnswersWithTheGivenPictureAndCountsTheCalls) {
    HeadlessScreenCapture capture;
    Picture out;
    // A marker that the failed capture must leave alone.
    out.width = 7;
    EXPECT_FALSE(capture.Capture(out));
    EXPECT_EQ(out.width, 7);

    capture.SetPicture({1, 1, {1, 2, 3, 4}});
    EXPECT_TRUE(capture.Capture(out));
    EXPECT_EQ(out.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(capture.CaptureCount(), 2);
}

}  // namespace
}  // namespace ludo
