#include "platform/codec/PictureDecoder.h"

#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ludo {
namespace {

TEST(PictureDecoder, DecodesPngIntoRgbaRowsTopFirst) {
    // Two rows of three pixels with distinct colours and alpha, so a flipped, mirrored or
    // channel-swapped result shows.
    const std::vector<std::uint8_t> pixels = {
        255, 0, 0, 255, 0,  255, 0,  128, 0,   0,   255, 0,  //
        1,   2, 3, 4,   10, 20,  30, 40,  200, 100, 50,  255,
    };
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder().Decode(TestPictures::Png(3, 2, 4, pixels), picture, error)) << error;
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.rgba, pixels);
}

TEST(PictureDecoder, AddsOpaqueAlphaToGreyAndRgbPictures) {
    struct Case {
        int channels;
        std::vector<std::uint8_t> pixel;
        std::vector<std::uint8_t> expected;
    };
    for (const Case& c : {Case{1, {77}, {77, 77, 77, 255}}, Case{3, {9, 8, 7}, {9, 8, 7, 255}},
                          Case{2, {50, 60}, {50, 50, 50, 60}}}) {
        Picture picture;
        std::string error;
        ASSERT_TRUE(PictureDecoder().Decode(
            TestPictures::Png(2, 2, c.channels, TestPictures::Solid(2, 2, c.pixel)), picture, error))
            << error;
        EXPECT_EQ(picture.rgba, TestPictures::Solid(2, 2, c.expected)) << c.channels << " channels";
    }
}

TEST(PictureDecoder, DecodesJpeg) {
    const std::string jpeg = TestPictures::Jpeg(16, 8, 3, TestPictures::Solid(16, 8, {200, 40, 90}));
    Picture picture;
    std::string error;
    ASSERT_TRUE(PictureDecoder().Decode(jpeg, picture, error)) << error;
    ASSERT_EQ(picture.width, 16);
    ASSERT_EQ(picture.height, 8);
    ASSERT_EQ(picture.rgba.size(), 16u * 8u * 4u);
    // JPEG is lossy; a solid colour comes back within a few steps.
    const std::uint8_t* p = &picture.rgba[4 * (3 * 16 + 5)];
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(PictureDecoder, RefusesBrokenInputAndLeavesThePictureAlone) {
    const std::string png = TestPictures::Png(8, 8, 4, TestPictures::Solid(8, 8, {1, 2, 3, 4}));
    std::string corrupted = png;
    for (std::size_t i = 40; i < corrupted.size() - 12; ++i) {
        corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5a);
    }
    const std::vector<std::string> inputs = {
        "",
        "not a picture at all",
        png.substr(0, 8),               // the signature only
        png.substr(0, png.size() / 2),  // cut in the middle of the pixel data
        corrupted,
        std::string("\xff\xd8\xff\xe0", 4),  // the start of a JPEG and nothing else
    };
    for (const auto& input : inputs) {
        Picture picture;
        picture.width = 7;
        std::string error;
        EXPECT_FALSE(PictureDecoder().Decode(input, picture, error))
            << "input of " << input.size() << " bytes";
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(picture.width, 7);
        EXPECT_TRUE(picture.rgba.empty());
    }
}

TEST(PictureDecoder, RefusesPicturesBeyondTheLimitsBeforeDecoding) {
    // A uniform picture packs into a few hundred bytes however large it claims to be, which is what a
    // decompression bomb looks like.
    const std::string wide = TestPictures::Png(5000, 4, 1, TestPictures::Solid(5000, 4, {0}));
    const std::string square = TestPictures::Png(300, 300, 1, TestPictures::Solid(300, 300, {0}));
    ASSERT_LT(wide.size(), 2000u);

    struct Case {
        const std::string* input;
        PictureDecoder::Limits limits;
        bool accepted;
    };
    PictureDecoder::Limits fewPixels;
    fewPixels.maxPixels = 300 * 300 - 1;
    PictureDecoder::Limits smallFiles;
    smallFiles.maxInputBytes = square.size() - 1;
    for (const Case& c : {Case{&wide, {}, false}, Case{&square, {}, true}, Case{&square, fewPixels, false},
                          Case{&square, smallFiles, false}}) {
        Picture picture;
        std::string error;
        EXPECT_EQ(PictureDecoder(c.limits).Decode(*c.input, picture, error), c.accepted) << error;
        EXPECT_EQ(picture.Empty(), !c.accepted);
    }
}

}  // namespace
}  // namespace ludo
