#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/OpacityGroup.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Toggle.h"
#include "tests/support/PixelDiff.h"
#include "tests/unit/platform/render/RenderFixture.h"

namespace ludo::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kCream{0.98f, 0.96f, 0.9f, 1};
// Turned and scaled pictures come out a unit or two apart under a clip (pixman filters from the start
// of the span); a part drawn wrongly or not at all is far more than that.
constexpr int kTolerance = 2;

// A picture with a gradient, so that resampling it shows in every pixel.
std::shared_ptr<Picture> Gradient(int size, std::uint8_t blue) {
    auto picture = std::make_shared<Picture>();
    picture->width = size;
    picture->height = size;
    picture->rgba.resize(static_cast<std::size_t>(size * size * 4));
    for (int i = 0; i < size * size; ++i) {
        std::uint8_t* p = &picture->rgba[static_cast<std::size_t>(i * 4)];
        p[0] = static_cast<std::uint8_t>(i % size * 255 / size);
        p[1] = static_cast<std::uint8_t>(i / size * 255 / size);
        p[2] = blue;
        p[3] = 255;
    }
    return picture;
}

// A small game-like screen: a cached board, a token and a die from the art folder, a seat panel in a
// fading group with a picture and a turn ring, labels, and a toggle.
class ViewRendererUpdateTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        ViewObject& backdrop = Backdrop();
        board = &Box(backdrop, "Board", {0, 20, 0}, {120, 120}, kCream);
        layer = &board->AddComponent<StaticLayer>();
        square = Box(*board, "Square", {-40, 40, 0}, {30, 30}, kRed).GetComponent<Image>();
        Box(*board, "Yard", {40, -40, 0}, {30, 30}, {0.1f, 0.5f, 0.9f, 1});
        token = &Sprite(backdrop, "Token", {-20, 20, 0}, {24, 24}, "token");
        die = &Sprite(backdrop, "Die", {60, -70, 0}, {30, 30}, "red_square");
        seat = &Box(backdrop, "Seat", {-50, -75, 0}, {90, 40}, {0, 0, 0, 0.4f});
        group = &seat->AddComponent<OpacityGroup>();
        ViewObject& avatar = seat->CreateChild("Avatar");
        avatar.SetLocalPosition({-25, 0, 0});
        avatar.SetSize({34, 34});
        picture = &avatar.AddComponent<RawImage>();
        picture->texture = Gradient(64, 40);
        ring = Sprite(*seat, "Ring", {-25, 0, 0}, {40, 40}, "ring").GetComponent<Image>();
        ring->color = {0.99f, 0.75f, 0.18f, 1};
        ViewObject& name = seat->CreateChild("Name");
        name.SetLocalPosition({20, 0, 0});
        name.SetSize({50, 20});
        label = &name.AddComponent<TextLabel>();
        label->text = "Asha";
        label->fontSize = 12;
        ViewObject& sound = backdrop.CreateChild("Sound");
        sound.SetLocalPosition({70, 90, 0});
        sound.SetSize({36, 16});
        toggle = &sound.AddComponent<Toggle>();
    }

    ViewObject& Sprite(ViewObject& parent, const std::string& name, Vec3 at, Vec2 size,
                       const std::string& art) {
        ViewObject& object = Box(parent, name, at, size, kWhite);
        object.GetComponent<Image>()->sprite.name = art;
        return object;
    }

    // The kept frame after one more frame of the loop, beside a whole frame of a renderer of its own.
    void ExpectSameAsAWholeFrame(ViewRenderer& kept, int width, int height) {
        Step();
        kept.Update(loop, width, height);
        ViewRenderer fresh{LUDO_SOURCE_DIR "/tests/fixtures/render"};
        const SurfacePtr whole = fresh.RenderSurface(loop, width, height);
        const PixelDiff::Result diff = PixelDiff::Compare(whole.get(), kept.LastFrame(), kTolerance);
        EXPECT_TRUE(diff.Same()) << diff.Describe();
    }

    ViewObject* board = nullptr;
    StaticLayer* layer = nullptr;
    Image* square = nullptr;
    ViewObject* token = nullptr;
    ViewObject* die = nullptr;
    ViewObject* seat = nullptr;
    OpacityGroup* group = nullptr;
    RawImage* picture = nullptr;
    Image* ring = nullptr;
    TextLabel* label = nullptr;
    Toggle* toggle = nullptr;
};

TEST_F(ViewRendererUpdateTest, AFrameWhereNothingChangedDrawsNothing) {
    const RegionPtr first = renderer.Update(loop, 200, 200);
    cairo_rectangle_int_t all;
    cairo_region_get_extents(first.get(), &all);
    EXPECT_EQ(all.width, 200);
    EXPECT_EQ(all.height, 200);
    const int rasters = renderer.Sprites().RasterCount();
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        EXPECT_TRUE(cairo_region_is_empty(renderer.Update(loop, 200, 200).get())) << frame;
    }
    EXPECT_EQ(renderer.Sprites().RasterCount(), rasters);
    // Setting a value to what it already was is no change either.
    token->SetLocalPosition(token->LocalPosition());
    label->text = std::string("Asha");
    EXPECT_TRUE(cairo_region_is_empty(renderer.Update(loop, 200, 200).get()));
}

TEST_F(ViewRendererUpdateTest, AMovedTokenRedrawsItsOldAndItsNewRectangleOnly) {
    renderer.Update(loop, 200, 200);
    // Layout (80, 120), 24 pixels wide: device pixels 68 to 92 across and 68 to 92 down; then 40 to the
    // right.
    token->SetLocalPosition({20, 20, 0});
    const RegionPtr moved = renderer.Update(loop, 200, 200);
    const cairo_rectangle_int_t before{68, 68, 24, 24};
    const cairo_rectangle_int_t after{108, 68, 24, 24};
    EXPECT_EQ(cairo_region_contains_rectangle(moved.get(), &before), CAIRO_REGION_OVERLAP_IN);
    EXPECT_EQ(cairo_region_contains_rectangle(moved.get(), &after), CAIRO_REGION_OVERLAP_IN);
    // A pixel's margin around each for the art's soft edge, and nothing between or beyond them.
    RegionPtr allowed(cairo_region_create_rectangle(&before));
    const cairo_rectangle_int_t grownBefore{67, 67, 26, 26};
    const cairo_rectangle_int_t grownAfter{107, 67, 26, 26};
    cairo_region_union_rectangle(allowed.get(), &grownBefore);
    cairo_region_union_rectangle(allowed.get(), &grownAfter);
    cairo_region_subtract(moved.get(), allowed.get());
    EXPECT_TRUE(cairo_region_is_empty(moved.get()));
}

// Every kind of change, one after another on the same kept frame, at the layout's own size, at a half
// and letterboxed: the kept frame must always be what a whole frame shows.
TEST_F(ViewRendererUpdateTest, ThePartialFrameIsTheWholeFrameAfterEveryKindOfChange) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"token moved",
         [&] {
             token->SetLocalPosition({25, -10, 0});
         }},
        {"token over the seat",
         [&] {
             token->SetLocalPosition({-45, -70, 0});
         }},
        {"token jumps (scaled)",
         [&] {
             token->SetLocalScale({1.3f, 1.3f, 1});
         }},
        {"token turned", [&] { token->SetRotation(30); }},
        {"die brought behind the token",
         [&] {
             die->SetLocalPosition({-40, -65, 0});
         }},
        {"token sent behind the die", [&] { token->SetSiblingIndex(0); }},
        {"ring runs down", [&] { ring->fillAmount = 0.35f; }},
        {"ring recoloured",
         [&] {
             ring->color = {0.9f, 0.2f, 0.2f, 1};
         }},
        {"name changed", [&] { label->text = "<#FBC02D>Asha K.</color> 12"; }},
        {"name grows past its box", [&] { label->fontSize = 20; }},
        {"picture replaced", [&] { picture->texture = Gradient(48, 200); }},
        {"seat fades", [&] { group->alpha = 0.5f; }},
        {"seat moves with its children",
         [&] {
             seat->SetLocalPosition({-40, -60, 0});
         }},
        {"board square recoloured, marked",
         [&] {
             square->color = {0.2f, 0.8f, 0.3f, 1};
             layer->MarkDirty();
         }},
        {"board moved",
         [&] {
             board->SetLocalPosition({5, 25, 0});
         }},
        {"die sprite changed", [&] { die->GetComponent<Image>()->sprite.name = "white_disc"; }},
        {"die's view disabled", [&] { die->GetComponent<Image>()->SetEnabled(false); }},
        {"toggle switched", [&] { toggle->SetIsOn(true, false); }},
        {"seat hidden", [&] { seat->SetActive(false); }},
        {"seat shown", [&] { seat->SetActive(true); }},
        {"new object",
         [&] {
             Box(*seat, "Badge", {40, 20, 0}, {16, 16}, {0.5f, 0.1f, 0.7f, 1});
         }},
        {"token destroyed", [&] { token->Destroy(); }},
    };
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{200, 200}, Size{100, 100}, Size{130, 170}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        TearDown();
        SetUp();
        ViewRenderer kept{LUDO_SOURCE_DIR "/tests/fixtures/render"};
        kept.Update(loop, size.width, size.height);
        for (const auto& [what, change] : changes) {
            SCOPED_TRACE(what);
            change();
            ExpectSameAsAWholeFrame(kept, size.width, size.height);
        }
    }
}

}  // namespace
}  // namespace ludo::testing
