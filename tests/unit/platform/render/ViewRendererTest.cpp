/*
 * Builds small view trees, renders them into an image surface and checks single pixels at places
 * worked out from the layout. Most tests use a 200 x 200 layout at 1:1 with a black backdrop
 * centred at (100, 100), so a child at (x, y) has its pivot on device pixel (100 + x, 100 - y).
 * Other tests read the renderer's counters, to prove that sprites, labels and static layers are
 * drawn again only when they must be. The fixture keeps one renderer for a whole test, so those
 * counters and the stored pictures carry over from one render to the next.
 */
#include "platform/render/ViewRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/engine/OpacityGroup.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/TextLabel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/platform/render/RenderFixture.h"

namespace ludo::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

// Allows three steps per channel for rounding in blending, so a half may come out as 127 or 128.
// Alpha is not compared, and an untouched transparent pixel reads as black too, so a test that
// needs an opaque pixel checks alpha itself.
MATCHER_P3(IsRgb, r, g, b, "") {
    return std::abs(arg.r - r) <= 3 && std::abs(arg.g - g) <= 3 && std::abs(arg.b - b) <= 3;
}

TEST_F(RenderTest, ObjectsSitAtTheirPivotWithYUpChildrenOverParentsAndHiddenOnesLeftOut) {
    ViewObject& backdrop = Backdrop();
    // Layout (50, 150) is the top left quarter of the screen.
    ViewObject& red = Box(backdrop, "Red", {-50, 50, 0}, {40, 40}, kRed);
    // Red covers device x 30 to 70 and green 50 to 70, so pixel 42 shows the parent and pixel 58
    // the child on top of it.
    Box(red, "GreenOverRed", {10, 0, 0}, {20, 40}, kGreen);
    // Two ways to hide: here the whole object is inactive, while below the object stays active and
    // only its image is switched off. Both places must show the backdrop.
    Box(backdrop, "Hidden", {50, -50, 0}, {40, 40}, kBlue).SetActive(false);
    Box(backdrop, "Disabled", {-50, -50, 0}, {40, 40}, kBlue).GetComponent<Image>()->SetEnabled(false);

    Render();
    EXPECT_THAT(Pixel(42, 50), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(58, 50), IsRgb(0, 255, 0));
    EXPECT_THAT(Pixel(50, 150), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(150, 150), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(50, 150), IsRgb(0, 0, 0));
    // Tells a painted black backdrop from a pixel that nothing was drawn on.
    EXPECT_EQ(Pixel(50, 150).a, 255);
}

TEST_F(RenderTest, RotationTurnsCounterClockwiseAboutThePivotAndCarriesTheChildren) {
    ViewObject& backdrop = Backdrop();
    // A bar from the centre to the right, turned a quarter: it points up.
    ViewObject& arm = Box(backdrop, "Arm", {0, 0, 0}, {80, 10}, kRed);
    // With the pivot in the middle of the left edge, the unturned bar would cover x 100 to 180.
    // Turned, it covers device y 20 to 100 instead, which is why (140, 100) must be black.
    arm.SetPivot({0, 0.5f});
    arm.SetRotation(90);
    // The tip's offset turns with the arm: 70 to the right becomes 70 up, at device (100, 30).
    Box(arm, "Tip", {70, 0, 0}, {10, 10}, kGreen);

    Render();
    EXPECT_THAT(Pixel(100, 80), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(140, 100), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(100, 30), IsRgb(0, 255, 0));
}

TEST_F(RenderTest, ScaleGrowsAboutThePivot) {
    ViewObject& backdrop = Backdrop();
    ViewObject& box = Box(backdrop, "Box", {0, 0, 0}, {20, 20}, kRed);
    // The side grows from 20 to 60 and so covers 70 to 130 on both axes: 72 and 128 are inside,
    // 132 is outside.
    box.SetLocalScale({3, 3, 1});
    Render();
    EXPECT_THAT(Pixel(72, 100), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(128, 128), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(132, 100), IsRgb(0, 0, 0));
}

TEST_F(RenderTest, AnObjectScaledToNothingShowsNothingAndTheFrameGoesOn) {
    ViewObject& backdrop = Backdrop();
    // A dialog's pop starts at scale 0, with its art and its text inside.
    ViewObject& pop = Box(backdrop, "Pop", {0, 0, 0}, {100, 100}, kRed);
    // Cairo cannot invert a matrix with a zero scale. Setting one puts the context into a lasting
    // error state in which later drawing is ignored, so "After" would be lost along with the
    // dialog.
    pop.SetLocalScale({0, 0, 0});
    ViewObject& label = pop.CreateChild("Text");
    label.SetSize({80, 40});
    label.AddComponent<TextLabel>().text = "3";
    Box(pop, "Inside", {0, 0, 0}, {60, 60}, kBlue);
    Box(backdrop, "After", {-70, 70, 0}, {40, 40}, kGreen);
    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(30, 30), IsRgb(0, 255, 0)) << "what comes after it is still drawn";
    EXPECT_EQ(Pixel(30, 30).a, 255);
}

TEST_F(RenderTest, OpacityGroupsMultiplyDownTheTree) {
    ViewObject& backdrop = Backdrop();
    ViewObject& outer = backdrop.CreateChild("Outer");
    outer.AddComponent<OpacityGroup>().alpha = 0.5f;
    ViewObject& inner = outer.CreateChild("Inner");
    inner.AddComponent<OpacityGroup>().alpha = 0.5f;
    // White at 0.5 x 0.5 over black gives 255 / 4, about 64; its sibling below passes through the
    // outer group only and gives 128.
    Box(inner, "Quarter", {0, 0, 0}, {40, 40}, kWhite);
    Box(outer, "Half", {60, 0, 0}, {40, 40}, kWhite);

    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(64, 64, 64));
    EXPECT_THAT(Pixel(160, 100), IsRgb(128, 128, 128));
}

struct FillCase {
    Image::FillMethod method;
    // Device pixels that the fill of one half covers and leaves.
    int coveredX;
    int coveredY;
    int leftX;
    int leftY;
};

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, AFillOfOneHalfShowsHalfTheImage) {
    ViewObject& backdrop = Backdrop();
    Image& image = *Box(backdrop, "Ring", {0, 0, 0}, {100, 100}, kWhite).GetComponent<Image>();
    image.sprite.name = "red_square";
    image.fillMethod = GetParam().method;
    // The image covers 50 to 150 on both axes, so the horizontal fill ends at x 100. For the
    // radial fill, (140, 140) lies 135 degrees clockwise from the top, within the first 180, and
    // (60, 140) lies at 225.
    image.fillAmount = 0.5f;

    Render();
    EXPECT_THAT(Pixel(GetParam().coveredX, GetParam().coveredY), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(GetParam().leftX, GetParam().leftY), IsRgb(0, 0, 0));
}

// The radial fill starts at the top and turns clockwise, so its first half is the right half.
INSTANTIATE_TEST_SUITE_P(Methods, FillTest,
                         ::testing::Values(FillCase{Image::FillMethod::Horizontal, 60, 60, 140, 60},
                                           FillCase{Image::FillMethod::Radial, 140, 140, 60, 140}));

TEST_F(RenderTest, ASpriteIsRasterisedOncePerSizeAndTintMultipliesIt) {
    ViewObject& backdrop = Backdrop();
    Image& red = *Box(backdrop, "Red", {-50, 0, 0}, {60, 60}, kWhite).GetComponent<Image>();
    red.sprite.name = "red_square";
    // The ellipse fills device x 118 to 182 and y 84 to 116, so (120, 86) is near a corner that it
    // does not reach.
    Image& disc = *Box(backdrop, "Disc", {50, 0, 0}, {64, 32}, kBlue).GetComponent<Image>();
    disc.sprite.name = "white_disc";

    Render();
    EXPECT_THAT(Pixel(50, 100), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(150, 100), IsRgb(0, 0, 255));
    EXPECT_THAT(Pixel(120, 86), IsRgb(0, 0, 0));  // outside the disc, inside its rectangle
    const int rasters = renderer.Sprites().RasterCount();
    EXPECT_EQ(rasters, 2);  // the disc's tint is made from its plain raster, not drawn again

    for (int i = 0; i < 5; ++i) {
        Render();
    }
    EXPECT_EQ(renderer.Sprites().RasterCount(), rasters);
    // Only the red sprite gets a new size, so one raster is added and the disc's is used again.
    backdrop.Find("Red")->SetSize({80, 80});
    Render();
    EXPECT_EQ(renderer.Sprites().RasterCount(), rasters + 1);
}

// A frame that brings new art draws all of it before drawing the frame (several pictures at once), also
// the art of a static layer whose picture is baked in that frame: no placeholder is ever shown for art
// that is there.
TEST_F(RenderTest, TheNewArtOfAFrameIsAllInItsPictureAlsoInsideAStaticLayer) {
    ViewObject& backdrop = Backdrop();
    Box(backdrop, "Red", {-50, 50, 0}, {60, 60}, kWhite).GetComponent<Image>()->sprite.name = "red_square";
    Box(backdrop, "Disc", {50, 50, 0}, {60, 60}, kBlue).GetComponent<Image>()->sprite.name = "white_disc";
    // The board covers the lower half of the screen, and its children are placed from its centre
    // at device (100, 150).
    ViewObject& board = Box(backdrop, "Board", {0, -50, 0}, {200, 100}, kBlack);
    board.AddComponent<StaticLayer>();
    Box(board, "InLayer", {-50, 0, 0}, {60, 60}, kWhite).GetComponent<Image>()->sprite.name = "red_square";
    Box(board, "Ring", {50, 0, 0}, {80, 80}, kGreen).GetComponent<Image>()->sprite.name = "ring";

    // Both ways of getting a frame are tried, each with a new renderer whose sprite store and
    // counter start empty.
    for (const bool partial : {false, true}) {
        ViewRenderer fresh{LUDO_SOURCE_DIR "/tests/fixtures/render"};
        if (partial) {
            fresh.Update(loop, 200, 200);
            // Takes a reference of its own, because the pointer gives one up when it is reset and
            // the renderer still holds the frame.
            surface.reset(cairo_surface_reference(fresh.LastFrame()));
        } else {
            surface = fresh.RenderSurface(loop, 200, 200);
        }
        EXPECT_THAT(Pixel(50, 50), IsRgb(255, 0, 0)) << partial;
        EXPECT_THAT(Pixel(150, 50), IsRgb(0, 0, 255)) << partial;
        EXPECT_THAT(Pixel(50, 150), IsRgb(255, 0, 0)) << partial;   // in the layer
        EXPECT_THAT(Pixel(150, 115), IsRgb(0, 255, 0)) << partial;  // the layer's ring
        // Red and InLayer share one 60 x 60 raster of red_square; the disc and the ring add one
        // each.
        EXPECT_EQ(fresh.Sprites().RasterCount(), 3) << partial;     // each name and size drawn once
    }
}

TEST_F(RenderTest, AMissingSpriteShowsAQuietPlaceholderAndIsReportedOnce) {
    LogCapture log;
    ViewObject& backdrop = Backdrop();
    Box(backdrop, "Lost", {0, 0, 0}, {80, 80}, kWhite).GetComponent<Image>()->sprite.name = "no_such_art";
    // A second user of the same missing name, at another size, so that the single report is shown
    // to be per name and not per object or size.
    Box(backdrop, "AlsoLost", {60, 60, 0}, {20, 20}, kWhite).GetComponent<Image>()->sprite.name =
        "no_such_art";
    // A name that climbs out of the art folder is refused with a message of its own, and that too
    // comes once.
    Box(backdrop, "Escaping", {-60, 60, 0}, {20, 20}, kWhite).GetComponent<Image>()->sprite.name =
        "../secret";

    Render();
    // The second frame would repeat the reports if they were made per frame.
    Render();
    const Rgba centre = Pixel(100, 100);
    EXPECT_GT(centre.r, 40);
    EXPECT_LT(centre.r, 200);  // seen, but not a glaring block
    EXPECT_EQ(log.CountStartingWith("Sprite \"no_such_art\""), 1u);
    EXPECT_EQ(log.CountStartingWith("Sprite \"../secret\" is not a plain art name"), 1u);
}

TEST_F(RenderTest, AColourTagChangesTheHueOfItsText) {
    ViewObject& backdrop = Backdrop();
    ViewObject& plainObject = backdrop.CreateChild("Plain");
    plainObject.SetLocalPosition({0, 50, 0});
    plainObject.SetSize({200, 80});
    TextLabel& plain = plainObject.AddComponent<TextLabel>();
    plain.text = "WWW";
    plain.fontSize = 60;
    ViewObject& taggedObject = backdrop.CreateChild("Tagged");
    taggedObject.SetLocalPosition({0, -50, 0});
    taggedObject.SetSize({200, 80});
    TextLabel& tagged = taggedObject.AddComponent<TextLabel>();
    tagged.text = "<#FF0000>WWW</color>";
    tagged.fontSize = 60;

    Render();
    // Counts clearly white and clearly red pixels in a band of rows. The blended edges of the
    // letters fall into neither count, so the zero checks below hold in spite of smoothing.
    auto count = [this](int top, int bottom) {
        int white = 0;
        int red = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Rgba p = Pixel(x, y);
                white += p.r > 200 && p.g > 200 && p.b > 200;
                red += p.r > 200 && p.g < 60 && p.b < 60;
            }
        }
        return std::pair{white, red};
    };
    // The plain label covers device rows 10 to 90 and the tagged one 110 to 190, so the two bands
    // do not mix.
    const auto [plainWhite, plainRed] = count(10, 90);
    const auto [taggedWhite, taggedRed] = count(110, 190);
    EXPECT_GT(plainWhite, 300);
    EXPECT_EQ(plainRed, 0);
    EXPECT_GT(taggedRed, 300);
    EXPECT_EQ(taggedWhite, 0);

    // Unchanged labels are painted from their pictures; a changed one is laid out again.
    const int draws = renderer.Texts().DrawCount();
    Render();
    EXPECT_EQ(renderer.Texts().DrawCount(), draws);
    tagged.text = "<#00FF00>WWW</color>";
    Render();
    // Only one label changed its text, so exactly one more drawing is expected; the plain label
    // still comes from its picture.
    EXPECT_EQ(renderer.Texts().DrawCount(), draws + 1);
}

// An avatar's square picture shows round inside its frame: the corners stay the backdrop's.
TEST_F(RenderTest, ACircleMaskCutsAnImageToTheCircleInItsRectangle) {
    ViewObject& backdrop = Backdrop();
    ViewObject& avatar = Box(backdrop, "Avatar", {0, 0, 0}, {160, 160}, {1, 0, 0, 1});
    // The circle has radius 80 about (100, 100). Pixel (100, 24) is 76 away and stays, while (28,
    // 28) is about 102 away and is cut, though it is inside the rectangle.
    avatar.GetComponent<Image>()->mask = Image::Mask::Circle;
    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(100, 24), IsRgb(255, 0, 0)) << "the circle reaches the rectangle's edge";
    EXPECT_THAT(Pixel(28, 28), IsRgb(0, 0, 0)) << "a corner of the rectangle";
    EXPECT_THAT(Pixel(172, 172), IsRgb(0, 0, 0));
}

// A name too long for its label stays on one line, ends in an ellipsis, and can line up at the left.
TEST_F(RenderTest, AnEllipsizedLabelKeepsToOneLineAndAlignedLabelsStartAtTheirEdge) {
    ViewObject& backdrop = Backdrop();
    ViewObject& object = backdrop.CreateChild("Name");
    // Centred on the backdrop, the label covers device x 40 to 160 and y 20 to 180.
    object.SetSize({120, 160});
    TextLabel& name = object.AddComponent<TextLabel>();
    name.text = "Bala Krishnan Iyer";
    name.fontSize = 24;
    // Gives the distance from the first to the last row with ink, not the number of inked rows, so
    // the gaps between lines count as well. Without any ink it gives 0.
    const auto rows = [this] {
        std::vector<int> inked;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (Pixel(x, y).r > 128) {
                    inked.push_back(y);
                    break;
                }
            }
        }
        return inked.empty() ? 0 : inked.back() - inked.front();
    };
    // Searches column by column from the left and gives the first with ink, or 200, the width,
    // when there is none.
    const auto left = [this] {
        for (int x = 0; x < 200; ++x) {
            for (int y = 0; y < 200; ++y) {
                if (Pixel(x, y).r > 128) {
                    return x;
                }
            }
        }
        return 200;
    };
    Render();
    // At font size 24 the ink of one line stays under 30 rows, so more than 40 needs at least two
    // lines.
    EXPECT_GT(rows(), 40) << "wrapped onto more lines";
    name.overflow = TextLabel::Overflow::Ellipsis;
    Render();
    EXPECT_LT(rows(), 30) << "one line";
    // Not yet aligned to the left, the shortened line starts some way in from the label's edge.
    EXPECT_GT(left(), 40);
    name.alignment = TextLabel::Alignment::Left;
    Render();
    EXPECT_LT(left(), 44) << "from the label's left edge, at 40";
}

TEST_F(RenderTest, AStaticLayerIsPaintedFromItsPictureUntilMarkedDirty) {
    ViewObject& backdrop = Backdrop();
    ViewObject& board = Box(backdrop, "Board", {0, 0, 0}, {100, 100}, kBlue);
    StaticLayer& layer = board.AddComponent<StaticLayer>();
    Image& square = *Box(board, "Square", {0, 0, 0}, {20, 20}, kRed).GetComponent<Image>();

    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(70, 100), IsRgb(0, 0, 255));
    // The change is made without marking the layer, so the next frame must still show the old red
    // from the stored picture.
    square.color = kGreen;
    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(255, 0, 0));
    EXPECT_EQ(renderer.StaticLayerDraws(), 1);

    layer.MarkDirty();
    Render();
    EXPECT_THAT(Pixel(100, 100), IsRgb(0, 255, 0));
    Render(100, 100);  // another size draws the layer for that size
    // One draw for the first frame, one after the mark and one for the new size.
    EXPECT_EQ(renderer.StaticLayerDraws(), 3);
}

TEST_F(RenderTest, TheLayoutIsScaledToFitAndLetterboxed) {
    ViewObject& root = Root("Screen");
    root.SetLocalPosition({100, 100, 0});
    root.SetSize({200, 200});
    root.AddComponent<Image>().color = kWhite;
    Box(root, "TopRight", {75, 75, 0}, {50, 50}, kRed);

    // The scale is the smaller of 400 / 200 and 200 / 200, so 1, which leaves bars 100 wide at the
    // left and right. The red box lands on x 250 to 300 and y 0 to 50.
    Render(400, 200);
    EXPECT_THAT(Pixel(50, 100), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(110, 100), IsRgb(255, 255, 255));
    EXPECT_THAT(Pixel(290, 10), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(350, 100), IsRgb(0, 0, 0));

    // Here the scale is 0.5 and the layout takes rows 100 to 200, with bars above and below. The
    // red box shrinks to x 75 to 100 and y 100 to 125.
    Render(100, 300);
    EXPECT_THAT(Pixel(50, 20), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(95, 105), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(50, 150), IsRgb(255, 255, 255));
}

TEST_F(RenderTest, AFrameLandsWhereTheCallersContextStartsAndUsesEveryPixelOfADenseSurface) {
    // The box fills the top right quarter of the frame, x 100 to 200 and y 0 to 100.
    Box(Backdrop(), "TopRight", {50, 50, 0}, {100, 100}, kRed);

    // A widget 100 pixels into its window.
    surface = MakeImageSurface(300, 200);
    ContextPtr cr(cairo_create(surface.get()));
    // The frame must build on this offset and not replace it: its pixel (150, 50) is expected at
    // (250, 50) on the surface.
    cairo_translate(cr.get(), 100, 0);
    renderer.DrawFrame(cr.get(), loop, 200, 200);
    // Cairo asks for a flush before the pixels of a surface are read directly.
    cairo_surface_flush(surface.get());
    EXPECT_EQ(Pixel(50, 50).a, 0);  // left of the widget, untouched
    EXPECT_THAT(Pixel(250, 50), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(150, 50), IsRgb(0, 0, 0));

    // A screen with two pixels to the point: the same frame on twice the pixels.
    surface = MakeImageSurface(400, 400);
    // Drawing units now count double, so the 200 x 200 frame fills all 400 x 400 pixels, and the
    // red quarter's corner is at pixel (200, 200). The probes lie within two pixels of that
    // corner, on either side.
    cairo_surface_set_device_scale(surface.get(), 2, 2);
    cr.reset(cairo_create(surface.get()));
    renderer.DrawFrame(cr.get(), loop, 200, 200);
    cairo_surface_flush(surface.get());
    EXPECT_THAT(Pixel(201, 199), IsRgb(255, 0, 0));
    EXPECT_THAT(Pixel(198, 199), IsRgb(0, 0, 0));
    EXPECT_THAT(Pixel(201, 201), IsRgb(0, 0, 0));
}

TEST_F(RenderTest, RawImagesShowTheirPicturesAndAPngCanBeWritten) {
    ViewObject& backdrop = Backdrop();
    auto picture = std::make_shared<Picture>();
    picture->width = 2;
    picture->height = 1;
    // Two pixels in straight RGBA, green and then blue.
    picture->rgba = {0, 255, 0, 255, 0, 0, 255, 255};
    ViewObject& raw = backdrop.CreateChild("Picture");
    raw.SetSize({100, 50});
    raw.AddComponent<RawImage>().texture = picture;

    Render();
    // The picture is stretched over x 50 to 150. The probes stay near its ends, away from the
    // middle, where smoothing may mix the two colours.
    EXPECT_THAT(Pixel(60, 100), IsRgb(0, 255, 0));
    EXPECT_THAT(Pixel(140, 100), IsRgb(0, 0, 255));

    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "frame.png";
    std::string error;
    ASSERT_TRUE(renderer.RenderToPng(loop, file, 50, 50, &error)) << error;
    SurfacePtr read(cairo_image_surface_create_from_png(file.c_str()));
    EXPECT_EQ(cairo_image_surface_get_width(read.get()), 50);
    // The folder "missing" was never made, so the write has to fail and say why.
    EXPECT_FALSE(renderer.RenderToPng(loop, folder.Path() / "missing" / "frame.png", 50, 50, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
}

}  // namespace
}  // namespace ludo::testing
