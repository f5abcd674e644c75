// The renderer's cost per frame of a busy game-like screen: a board cached as a static layer, 16 tokens
// moving (two of them jumping, so scaled), four seats with a picture, texts and a turn ring whose fill
// runs down, and about thirty labels, a few of which change every frame. At 1080 x 1920 and 540 x 960:
//
//   - a whole frame drawn by the renderer beside the same screen drawn by hand with cairo, pango and
//     librsvg the way their best users do (board, art, pictures and text prepared once, each frame only
//     painted); goal: the renderer at most the hand-written drawing's cost;
//   - a frame in which one token moves (the kept frame, redrawn where it changed); goal: at most 10% of
//     a whole frame;
//   - a frame in which nothing changed, for the record.
//
// The summary at the end prints each figure beside its peer, the ratio and whether the goal is met.
// `--png=FILE` also writes one frame of the renderer and FILE.hand.png the hand-written one, to compare.
#include <benchmark/benchmark.h>

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/StaticLayer.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "platform/render/CairoHandles.h"
#include "platform/render/ViewRenderer.h"

namespace {

using namespace ludo;

// Indexed by seat number on both sides: tokens use `i / 4`, so tokens 0 to 3 take the first colour
// and 12 to 15 the last. No channel exceeds 1, which lets the tinting in `Art` scale premultiplied
// pixels without a channel outgrowing its alpha.
constexpr Color kSeatColors[4] = {
    {0.90f, 0.22f, 0.21f, 1}, {0.26f, 0.63f, 0.28f, 1}, {0.99f, 0.75f, 0.18f, 1}, {0.12f, 0.53f, 0.90f, 1}};

// Builds the seat picture in memory, so the benchmark needs no image file. Both the scene and
// `ScaledAvatar` call it, which gives the two drawings the same source pixels.
std::shared_ptr<Picture> Avatar(Color color) {
    auto picture = std::make_shared<Picture>();
    picture->width = 128;
    picture->height = 128;
    picture->rgba.resize(128 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * 128 + x) * 4)];
            // The shade runs from 0.6 in the top row to about 0.997 in the bottom one, so no
            // product passes 255 before the cast truncates it. A red of 0.90 gives 0.90 * 0.6 *
            // 255 = 137.7, stored as 137, in row 0.
            const float shade = 0.6f + 0.4f * static_cast<float>(y) / 128;
            p[0] = static_cast<std::uint8_t>(color.r * shade * 255);
            p[1] = static_cast<std::uint8_t>(color.g * shade * 255);
            p[2] = static_cast<std::uint8_t>(color.b * shade * 255);
            p[3] = 255;
        }
    }
    return picture;
}

ViewObject& Add(ViewObject& parent, const std::string& name, Vec3 position, Vec2 size) {
    ViewObject& object = parent.CreateChild(name);
    object.SetLocalPosition(position);
    object.SetSize(size);
    return object;
}

// The returned reference points at the component inside the tree, so a caller can keep its address
// and change the image each frame, as the rings do.
Image& AddImage(ViewObject& parent, const std::string& name, Vec3 position, Vec2 size, Color color,
                std::string sprite = {}) {
    Image& image = Add(parent, name, position, size).AddComponent<Image>();
    image.color = color;
    image.sprite.name = std::move(sprite);
    return image;
}

TextLabel& AddText(ViewObject& parent, const std::string& name, Vec3 position, Vec2 size, std::string text,
                   float fontSize) {
    TextLabel& label = Add(parent, name, position, size).AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

// Declared ahead because `GameScreen::Apply` names it; the body of `Apply` has to come after the
// full definition.
struct Moment;

// Builds the whole scene once in its constructor and afterwards changes it only through `Apply`.
// Positions, sizes, colours and texts are repeated in `HandDrawn`, so a change to one must be made
// in the other or the two costs no longer describe the same screen.
struct GameScreen {
    explicit GameScreen(ManualClock& clock) : loop(clock) {
        ViewObject& canvas = loop.Scenes().ActiveScene().CreateRoot("Canvas");
        // Puts the canvas origin at the middle of the 1080 x 1920 screen. Child positions are
        // offsets from there with y pointing up, the convention that `HandDrawn::X` and
        // `HandDrawn::Y` reproduce.
        canvas.SetLocalPosition({540, 960, 0});
        canvas.SetSize({1080, 1920});
        canvas.AddComponent<Image>().color = {0.16f, 0.09f, 0.27f, 1};

        ViewObject& board = Add(canvas, "Board", {0, 0, 0}, {1020, 1020});
        board.AddComponent<Image>().color = {0.98f, 0.96f, 0.90f, 1};
        // The squares, yards and discs are children of this object, while tokens and seats hang
        // from the canvas. Moving a token therefore changes nothing in the board's own subtree.
        board.AddComponent<StaticLayer>();
        const float cell = 1020.0f / 15;
        for (int row = 0; row < 15; ++row) {
            for (int col = 0; col < 15; ++col) {
                // True when exactly one of row and column lies in the middle band 6 to 8, which
                // gives the cross of 72 squares. The 3 x 3 centre has both in the band and the
                // four 6 x 6 corners have neither, so they are skipped.
                const bool arm = (row >= 6 && row <= 8) != (col >= 6 && col <= 8);
                if (!arm) {
                    continue;
                }
                // With a cell of 68, row 0 and column 0 give (-476, 476), the top left square; `7
                // - row` turns the downward row count into the upward y axis. Squares are 3 units
                // smaller than their cell, so the board colour shows between them.
                const Vec3 at{(col - 7) * cell, (7 - row) * cell, 0};
                const Color color = (row == 7 || col == 7) ? kSeatColors[(row + col) % 4] : Color{1, 1, 1, 1};
                AddImage(board, "Square", at, {cell - 3, cell - 3}, color);
            }
        }
        for (int seat = 0; seat < 4; ++seat) {
            // Seats run clockwise from the bottom left: 0 is bottom left, 1 top left, 2 top right,
            // 3 bottom right. The same two expressions place the panels below and everything per
            // seat in `HandDrawn`.
            const float sx = seat == 0 || seat == 1 ? -1.0f : 1.0f;
            const float sy = seat == 1 || seat == 2 ? 1.0f : -1.0f;
            AddImage(board, "Yard", {sx * 5 * cell, sy * 5 * cell, 0}, {6 * cell - 6, 6 * cell - 6},
                     kSeatColors[seat]);
            AddImage(board, "YardDisc", {sx * 5 * cell, sy * 5 * cell, 0}, {4 * cell, 4 * cell}, {1, 1, 1, 1},
                     "white_disc");
        }

        // All tokens start at the origin and get their real place from the first `Apply`, which
        // must run before a frame is drawn. They are added after the board and before the panels,
        // the same order in which `HandDrawn::Draw` paints.
        for (int i = 0; i < 16; ++i) {
            tokens.push_back(
                &AddImage(canvas, "Token", {0, 0, 0}, {62, 62}, kSeatColors[i / 4], "token").Object());
        }

        for (int seat = 0; seat < 4; ++seat) {
            const float sx = seat == 0 || seat == 1 ? -1.0f : 1.0f;
            const float sy = seat == 1 || seat == 2 ? 1.0f : -1.0f;
            ViewObject& panel =
                Add(canvas, "Seat" + std::to_string(seat), {sx * 300, sy * 700, 0}, {440, 200});
            panel.AddComponent<Image>().color = {0, 0, 0, 0.35f};
            Add(panel, "Avatar", {-140, 0, 0}, {130, 130}).AddComponent<RawImage>().texture =
                Avatar(kSeatColors[seat]);
            rings.push_back(&AddImage(panel, "Ring", {-140, 0, 0}, {160, 160}, kSeatColors[seat], "ring"));
            AddText(panel, "Name", {70, 45, 0}, {280, 50}, "Player " + std::to_string(seat + 1), 34);
            // The renderer's labels use tags such as `<#FBC02D>` and `<size=36>`, while the
            // hand-written side spells the same styles as pango `span` markup. The visible text
            // has to stay equal in both.
            AddText(panel, "Amount", {70, 0, 0}, {280, 40}, "<#FBC02D>₹ 1,250.00</color>", 30);
            timers.push_back(&AddText(panel, "Timer", {70, -50, 0}, {280, 40}, "00:15", 28));
            AddImage(panel, "Dice", {190, -60, 0}, {70, 70}, {1, 1, 1, 1}, "red_square");
        }
        AddText(canvas, "Header", {0, 880, 0}, {1000, 80}, "<b>POOL TABLE</b> <size=36>#4127</size>", 54);
        AddText(canvas, "Prize", {0, 800, 0}, {1000, 60}, "Prize pool <#FBC02D>₹ 4,800</color>", 40);
        // Integer division puts two notes on each row: notes 0 and 1 share y = -560, and note 13
        // lands on row 6 at y = -800. Even numbers go left, odd ones right.
        for (int i = 0; i < 14; ++i) {
            AddText(canvas, "Note" + std::to_string(i),
                    {i % 2 == 0 ? -270.0f : 270.0f, -560.0f - 40 * (i / 2), 0}, {500, 36},
                    "Round " + std::to_string(i + 1) + " <#8BC34A>safe</color> square", 26);
        }
        for (int i = 0; i < 4; ++i) {
            AddText(canvas, "Score" + std::to_string(i), {-405.0f + 270 * i, -900, 0}, {250, 40},
                    "<size=30>" + std::to_string(i * 7) + "</size> pts", 24);
        }
    }

    void Apply(const Moment& moment);

    FrameLoop loop;
    // These three lists hold addresses of objects and components in the tree that `loop` holds.
    // Nothing here deletes them, and they are of use only while that tree stands.
    std::vector<ViewObject*> tokens;
    std::vector<Image*> rings;
    std::vector<TextLabel*> timers;
};

// What changes from frame to frame, the same for the renderer's screen and the hand-written one.
struct Moment {
    // Holds 16 entries to match the 16 tokens the screen creates. `Apply` indexes these arrays by
    // the size of the token list, so that list must not grow past them.
    Vec3 tokens[16];
    float scales[16];
    float ring = 1;
    std::string timer = "00:15";

    // Everything moves (`all`), or only the first token does.
    static Moment At(int frame, bool all) {
        // The result depends only on the frame number and `all`, so both drawings get identical
        // input for the same frame, whatever the machine's speed.
        Moment moment;
        for (int i = 0; i < 16; ++i) {
            // Treats frames as sixtieths of a second. With `all` false, every token but the first
            // keeps t = 0 and so gets the same position on every call.
            const float t = static_cast<float>(all || i == 0 ? frame : 0) / 60.0f;
            // Neighbours sit 0.39 radians apart, about 164 units along the circle of radius 420,
            // so the 62-unit tokens do not overlap when all move. Sixteen steps make 6.24, just
            // short of a full turn. One frame moves a token by about 5.6 units.
            const float angle = t * 0.8f + static_cast<float>(i) * 0.39f;
            moment.tokens[i] = {std::cos(angle) * 420, std::sin(angle) * 420, 0};
            // Only tokens 0 and 8 jump. Their scale swings between 1 and 1.25, and that peak is
            // the size at which `HandDrawn` prepares its jumping rasters.
            moment.scales[i] = i % 8 == 0 && all ? 1.0f + 0.25f * std::abs(std::sin(t * 6)) : 1.0f;
        }
        if (all) {
            const float t = static_cast<float>(frame) / 60.0f;
            // Falls from 1 towards 0 over 900 frames and then starts again, so it never reaches 0
            // itself. Frame 225 is t = 3.75, which gives 1 - 0.25 = 0.75.
            moment.ring = 1.0f - std::fmod(t / 15.0f, 1.0f);
            // Counts from 15 down to 0, one step per 60 frames, then wraps back to 15. Frame 360
            // gives 15 - 6 = 9, which is padded to "00:09".
            const int left = 15 - (frame / 60) % 16;
            moment.timer = "00:" + std::string(left < 10 ? "0" : "") + std::to_string(left);
        }
        return moment;
    }
};

void GameScreen::Apply(const Moment& moment) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokens[i]->SetLocalPosition(moment.tokens[i]);
        tokens[i]->SetLocalScale({moment.scales[i], moment.scales[i], 1});
    }
    for (Image* ring : rings) {
        ring->fillAmount = moment.ring;
    }
    for (TextLabel* timer : timers) {
        // The string stays the same for 60 frames in a row, so the label is written only on the
        // frame where the second changes. `HandDrawn::Draw` makes the same check, which keeps the
        // text work on both sides alike.
        if (timer->text != moment.timer) {
            timer->text = moment.timer;
        }
    }
}

// The same screen drawn by hand: everything that does not change is prepared once per size (the board
// as one picture, each sprite rasterised by librsvg at its size and tint, the pictures scaled, a pango
// layout per label), and a frame paints them with cairo.
class HandDrawn {
  public:
    // The order matters: the context must exist before any `Layout`, and the SVG handles before
    // `DrawBoard` and `Art`. Everything prepared depends on `scale_`, so one object serves one
    // width; the height is not needed because both benchmark sizes share the 9:16 shape.
    explicit HandDrawn(int width) : scale_(width / 1080.0) {
        context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
        // At 72 dots per inch one point equals one device unit, so the font size passed to
        // `Layout` can be read as pixels.
        pango_cairo_context_set_resolution(context_, 72);
        for (const char* name : {"token", "ring", "white_disc", "red_square"}) {
            const std::string path = std::string(LUDO_SOURCE_DIR "/tests/fixtures/render/") + name + ".svg";
            svgs_[name] = rsvg_handle_new_from_file(path.c_str(), nullptr);
        }
        DrawBoard();
        for (int seat = 0; seat < 4; ++seat) {
            tokens_[seat] = Art("token", Px(62), Px(62), kSeatColors[seat]);
            rings_[seat] = Art("ring", Px(160), Px(160), kSeatColors[seat]);
            avatars_[seat] = ScaledAvatar(kSeatColors[seat], Px(130));
        }
        // Tokens 0 and 8 belong to colours 0 and 2, hence these two tints. The rasters have the
        // peak size of the jump, 62 * 1.25 = 77.5 units, which rounds up to 78 pixels at width
        // 1080 and 39 at width 540, so a jumping token is only ever scaled down.
        jumping_ = Art("token", Px(62 * 1.25), Px(62 * 1.25), kSeatColors[0]);
        jumpingOther_ = Art("token", Px(62 * 1.25), Px(62 * 1.25), kSeatColors[2]);
        dice_ = Art("red_square", Px(70), Px(70), {1, 1, 1, 1});
        for (int seat = 0; seat < 4; ++seat) {
            names_.push_back(Layout("Player " + std::to_string(seat + 1), 34, 280));
            amounts_.push_back(Layout("<span foreground=\"#FBC02D\">₹ 1,250.00</span>", 30, 280));
            timers_.push_back(Layout("00:15", 28, 280));
        }
        header_ =
            Layout("<b>POOL TABLE</b> <span size=\"" + std::to_string(36 * PANGO_SCALE) + "\">#4127</span>",
                   54, 1000);
        prize_ = Layout("Prize pool <span foreground=\"#FBC02D\">₹ 4,800</span>", 40, 1000);
        for (int i = 0; i < 14; ++i) {
            notes_.push_back(
                Layout("Round " + std::to_string(i + 1) + " <span foreground=\"#8BC34A\">safe</span> square",
                       26, 500));
        }
        for (int i = 0; i < 4; ++i) {
            scores_.push_back(Layout("<span size=\"" + std::to_string(30 * PANGO_SCALE) + "\">" +
                                         std::to_string(i * 7) + "</span> pts",
                                     24, 250));
        }
    }
    // Releases the references this class created by hand; the surfaces free themselves through
    // their handles. The font map is pango's shared default and is not ours to release.
    ~HandDrawn() {
        for (PangoLayout* layout : All()) {
            g_object_unref(layout);
        }
        for (auto& [name, svg] : svgs_) {
            g_object_unref(svg);
        }
        g_object_unref(context_);
    }
    // The raw pango and rsvg pointers are released in the destructor, so a copy would release them
    // twice.
    HandDrawn(const HandDrawn&) = delete;
    HandDrawn& operator=(const HandDrawn&) = delete;

    void Draw(cairo_t* cr, const Moment& moment) {
        cairo_set_source_rgb(cr, 0.16, 0.09, 0.27);
        cairo_paint(cr);
        // The offsets come out whole at both sizes, 30 and 450 at width 1080, 15 and 225 at width
        // 540, so the board is copied pixel for pixel without resampling.
        cairo_set_source_surface(cr, board_.get(), X(0) - Px(1020) / 2, Y(0) - Px(1020) / 2);
        cairo_paint(cr);
        for (int i = 0; i < 16; ++i) {
            DrawToken(cr, i, moment);
        }
        // Setting markup makes pango parse and lay out the text again, so it is done only when the
        // second changes. `timerText_` starts as "00:15", the text the constructor gave these
        // layouts.
        if (moment.timer != timerText_) {
            timerText_ = moment.timer;
            for (PangoLayout* timer : timers_) {
                pango_layout_set_markup(timer, timerText_.c_str(), -1);
            }
        }
        for (int seat = 0; seat < 4; ++seat) {
            DrawSeat(cr, seat, moment.ring);
        }
        Text(cr, header_, 0, 880, 1000, 80);
        Text(cr, prize_, 0, 800, 1000, 60);
        for (int i = 0; i < 14; ++i) {
            Text(cr, notes_[static_cast<std::size_t>(i)], i % 2 == 0 ? -270.0 : 270.0, -560.0 - 40 * (i / 2),
                 500, 36);
        }
        for (int i = 0; i < 4; ++i) {
            Text(cr, scores_[static_cast<std::size_t>(i)], -405.0 + 270 * i, -900, 250, 40);
        }
    }

  private:
    // Layout coordinates (from the screen's centre, y up) to device pixels.
    double X(double x) const { return (540 + x) * scale_; }
    // Flips the axis: the scene's y grows upwards and cairo's downwards. At width 1080 the
    // header's y of 880 becomes pixel row 80.
    double Y(double y) const { return (960 - y) * scale_; }
    // Rasters are created and centred with the same rounded size, so a sprite prepared at `Px(62)`
    // is painted at exactly its own size, 62 pixels at width 1080 and 31 at width 540.
    int Px(double size) const { return static_cast<int>(std::lround(size * scale_)); }

    // Rasterises one SVG and multiplies its colours by the tint. The name must be one the
    // constructor loaded, because `operator[]` would otherwise add a null handle. The tint's alpha
    // is not used.
    SurfacePtr Art(const char* name, int width, int height, Color tint) {
        SurfacePtr surface = MakeImageSurface(width, height);
        ContextPtr cr(cairo_create(surface.get()));
        const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
        rsvg_handle_render_document(svgs_[name], cr.get(), &viewport, nullptr);
        cr.reset();
        // Cairo requires a flush before its pixels are touched directly, and the `mark_dirty` call
        // afterwards so that it does not rely on older cached content.
        cairo_surface_flush(surface.get());
        unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                // Scales one channel in place and truncates: 255 with a tint of 0.90 becomes 229.
                // Pixels are premultiplied, and since no tint channel exceeds 1 each colour stays
                // at or below the untouched alpha.
                const auto c = [&](int shift, float k) {
                    return static_cast<std::uint32_t>(((p >> shift) & 0xff) * k) << shift;
                };
                row[x] = (p & 0xff000000u) | c(16, tint.r) | c(8, tint.g) | c(0, tint.b);
            }
        }
        cairo_surface_mark_dirty(surface.get());
        return surface;
    }

    SurfacePtr ScaledAvatar(Color color, int size) {
        SurfacePtr source = PictureSurfaces::FromPicture(*Avatar(color));
        SurfacePtr scaled = MakeImageSurface(size, size);
        ContextPtr cr(cairo_create(scaled.get()));
        // Maps the 128-pixel picture onto the target, 130 pixels at width 1080 and 65 at width
        // 540. The resampling is paid for here once, and `DrawSeat` then only copies the result.
        cairo_scale(cr.get(), size / 128.0, size / 128.0);
        cairo_set_source_surface(cr.get(), source.get(), 0, 0);
        cairo_paint(cr.get());
        return scaled;
    }

    void DrawBoard() {
        const int side = Px(1020);
        board_ = MakeImageSurface(side, side);
        ContextPtr cr(cairo_create(board_.get()));
        cairo_set_source_rgb(cr.get(), 0.98, 0.96, 0.90);
        cairo_paint(cr.get());
        const double cell = 1020.0 / 15;
        // Takes a centre relative to the board's middle with y up. Adding 510, half the board, and
        // subtracting cy gives the top left corner: the square at (-68, 476) with side 65 starts
        // at (409.5, 1.5) before scaling.
        auto box = [&](double cx, double cy, double w, double h, Color color) {
            cairo_rectangle(cr.get(), (510 + cx - w / 2) * scale_, (510 - cy - h / 2) * scale_, w * scale_,
                            h * scale_);
            cairo_set_source_rgb(cr.get(), color.r, color.g, color.b);
            cairo_fill(cr.get());
        };
        for (int row = 0; row < 15; ++row) {
            for (int col = 0; col < 15; ++col) {
                // The inverse of the `arm` test in `GameScreen`: it skips the centre and the
                // corners, where row and column agree.
                if ((row >= 6 && row <= 8) == (col >= 6 && col <= 8)) {
                    continue;
                }
                const Color color = (row == 7 || col == 7) ? kSeatColors[(row + col) % 4] : Color{1, 1, 1, 1};
                box((col - 7) * cell, (7 - row) * cell, cell - 3, cell - 3, color);
            }
        }
        for (int seat = 0; seat < 4; ++seat) {
            const double sx = seat == 0 || seat == 1 ? -1.0 : 1.0;
            const double sy = seat == 1 || seat == 2 ? 1.0 : -1.0;
            box(sx * 5 * cell, sy * 5 * cell, 6 * cell - 6, 6 * cell - 6, kSeatColors[seat]);
            // The disc is rendered straight into the board through a viewport of its own size, so
            // no separate raster of it is kept.
            const double disc = 4 * cell * scale_;
            const RsvgRectangle viewport{(510 + sx * 5 * cell) * scale_ - disc / 2,
                                         (510 - sy * 5 * cell) * scale_ - disc / 2, disc, disc};
            rsvg_handle_render_document(svgs_["white_disc"], cr.get(), &viewport, nullptr);
        }
    }

    void DrawToken(cairo_t* cr, int i, const Moment& moment) {
        const Vec3 at = moment.tokens[i];
        const double s = moment.scales[i];
        // An exact comparison is enough, because a resting token gets the literal 1. Rounding to
        // whole pixels then lets cairo copy the raster without filtering.
        if (s == 1.0) {
            cairo_set_source_surface(cr, tokens_[i / 4].get(), std::lround(X(at.x) - Px(62) / 2.0),
                                     std::lround(Y(at.y) - Px(62) / 2.0));
            cairo_paint(cr);
            return;
        }
        // A jumping token: its largest raster, scaled down on the way.
        cairo_surface_t* raster = i / 4 == 0 ? jumping_.get() : jumpingOther_.get();
        const double size = 62 * s * scale_;
        cairo_save(cr);
        cairo_translate(cr, X(at.x) - size / 2, Y(at.y) - size / 2);
        // Divides by the raster's real width rather than 77.5, so its rounding does not change the
        // drawn size. At scale 1.125 and width 1080 the size is 69.75 and the factor 69.75 / 78,
        // about 0.89. The raster is square, so its width serves both axes.
        cairo_scale(cr, size / cairo_image_surface_get_width(raster),
                    size / cairo_image_surface_get_width(raster));
        cairo_set_source_surface(cr, raster, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    void DrawSeat(cairo_t* cr, int seat, float ring) {
        const double sx = seat == 0 || seat == 1 ? -1.0 : 1.0;
        const double sy = seat == 1 || seat == 2 ? 1.0 : -1.0;
        const double px = sx * 300;
        const double py = sy * 700;
        cairo_rectangle(cr, std::lround(X(px - 220)), std::lround(Y(py + 100)), Px(440), Px(200));
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        cairo_set_source_surface(cr, avatars_[seat].get(), std::lround(X(px - 140) - Px(130) / 2.0),
                                 std::lround(Y(py) - Px(130) / 2.0));
        cairo_paint(cr);
        // The wedge clip below must not outlive the ring; without the matching restore the texts
        // and the dice would be cut by it too.
        cairo_save(cr);
        const double cx = X(px - 140);
        const double cy = Y(py);
        cairo_move_to(cr, cx, cy);
        // Starts at twelve o'clock and runs clockwise, as cairo's angles grow that way with y
        // down; a fill of 0.25 ends at three o'clock. The radius of 240 is well beyond the ring's
        // corners, about 113 units from the centre, so the wedge limits the ring by angle only.
        cairo_arc(cr, cx, cy, Px(240), -M_PI / 2, -M_PI / 2 + 2 * M_PI * ring);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_set_source_surface(cr, rings_[seat].get(), std::lround(cx - Px(160) / 2.0),
                                 std::lround(cy - Px(160) / 2.0));
        cairo_paint(cr);
        cairo_restore(cr);
        Text(cr, names_[static_cast<std::size_t>(seat)], px + 70, py + 45, 280, 50);
        Text(cr, amounts_[static_cast<std::size_t>(seat)], px + 70, py, 280, 40);
        Text(cr, timers_[static_cast<std::size_t>(seat)], px + 70, py - 50, 280, 40);
        cairo_set_source_surface(cr, dice_.get(), std::lround(X(px + 190) - Px(70) / 2.0),
                                 std::lround(Y(py - 60) - Px(70) / 2.0));
        cairo_paint(cr);
    }

    // The caller owns the returned layout and must keep it in a member that `All` lists, or the
    // destructor will not release it. The width is set in pango units, and centring happens inside
    // that width.
    PangoLayout* Layout(const std::string& markup, double size, double width) {
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans, Sans");
        // Pango takes sizes in 1/1024 of a point: 34 units at width 540 become 34 * 0.5 * 1024 =
        // 17408, a 17-pixel font.
        pango_font_description_set_size(font, static_cast<int>(size * scale_ * PANGO_SCALE));
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_width(layout, static_cast<int>(width * scale_ * PANGO_SCALE));
        pango_layout_set_markup(layout, markup.c_str(), -1);
        return layout;
    }

    void Text(cairo_t* cr, PangoLayout* layout, double cx, double cy, double width, double height) {
        int w = 0;
        int h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Starts at the left edge of the box, since the layout centres its lines within its own
        // width. Vertically nothing does that, so half the measured height is subtracted from the
        // centre.
        cairo_move_to(cr, std::lround(X(cx - width / 2)), std::lround(Y(cy) - h / 2.0));
        pango_cairo_show_layout(cr, layout);
        (void)height;
    }

    std::vector<PangoLayout*> All() const {
        std::vector<PangoLayout*> all{header_, prize_};
        for (const auto* list : {&names_, &amounts_, &timers_, &notes_, &scores_}) {
            all.insert(all.end(), list->begin(), list->end());
        }
        return all;
    }

    // Declared first and set in the initialiser list, because every size and position computed in
    // the constructor body goes through it.
    double scale_;
    PangoContext* context_ = nullptr;
    std::map<std::string, RsvgHandle*> svgs_;
    SurfacePtr board_;
    SurfacePtr tokens_[4];
    SurfacePtr rings_[4];
    SurfacePtr avatars_[4];
    SurfacePtr jumping_;
    SurfacePtr jumpingOther_;
    SurfacePtr dice_;
    std::vector<PangoLayout*> names_;
    std::vector<PangoLayout*> amounts_;
    std::vector<PangoLayout*> timers_;
    std::vector<PangoLayout*> notes_;
    std::vector<PangoLayout*> scores_;
    PangoLayout* header_ = nullptr;
    PangoLayout* prize_ = nullptr;
    std::string timerText_ = "00:15";
};

// Set by `main` before the benchmarks run; while it is empty no picture is written.
std::string g_png;

enum class Change { Everything, OneToken, Nothing };

// One renderer frame after another, the kept frame brought up to date: drawn whole every time while
// everything moves, or only where it changed.
void RunOurs(benchmark::State& state, Change change) {
    const bool whole = change == Change::Everything;
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // The clock is never advanced and the loop never ticked: all motion comes from the frame
    // number through `Apply`, so only `Update` and the cost of applying the moment are timed.
    ManualClock clock;
    GameScreen screen(clock);
    ViewRenderer renderer(LUDO_SOURCE_DIR "/tests/fixtures/render");
    int frame = 0;
    // At frame 0 the `all` moment has scale 1, a full ring and "00:15", the same state the
    // one-token moment keeps. The first timed frame of that run therefore differs from this one
    // only in token 0.
    screen.Apply(Moment::At(frame, true));
    renderer.Update(screen.loop, width, height);  // the first frame fills the caches
    // Taken after the first frame, so the counter reported below shows just the rasters made
    // during the timed loop.
    const int rasters = renderer.Sprites().RasterCount();
    double pixels = 0;
    for (auto _ : state) {
        ++frame;
        if (change != Change::Nothing) {
            screen.Apply(Moment::At(frame, whole));
        }
        if (whole) {
            // Makes the renderer give up the kept frame, so that this run measures a full redraw
            // even where two moments happen to look the same.
            renderer.Invalidate();
        }
        const RegionPtr drawn = renderer.Update(screen.loop, width, height);
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(drawn.get(), &extents);
        // Counts the bounding box of the redrawn region, so separate rectangles also count the
        // space between them. An empty region adds 0.
        pixels += static_cast<double>(extents.width) * extents.height;
        benchmark::ClobberMemory();
    }
    state.counters["svg_rasters_in_loop"] = renderer.Sprites().RasterCount() - rasters;
    state.counters["board_redraws"] = renderer.StaticLayerDraws();
    state.counters["pixels_drawn"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
    // Limited to one size because both would write to the same file. Repeated runs overwrite it,
    // so the last one's final frame remains.
    if (!g_png.empty() && width == 1080 && whole) {
        cairo_surface_write_to_png(renderer.LastFrame(), g_png.c_str());
    }
}

void BM_WholeFrame(benchmark::State& state) {
    RunOurs(state, Change::Everything);
}
void BM_OneTokenMoving(benchmark::State& state) {
    RunOurs(state, Change::OneToken);
}
void BM_NothingChanged(benchmark::State& state) {
    RunOurs(state, Change::Nothing);
}

void BM_WholeFrameHandDrawn(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    HandDrawn hand(width);
    SurfacePtr surface = MakeImageSurface(width, height);
    ContextPtr cr(cairo_create(surface.get()));
    int frame = 0;
    // One frame before the timing, as in `RunOurs`, so that first-use work such as loading glyphs
    // stays out of the figures and the timed frames start at number 1 on both sides.
    hand.Draw(cr.get(), Moment::At(frame, true));
    for (auto _ : state) {
        hand.Draw(cr.get(), Moment::At(++frame, true));
        // Makes cairo finish pending drawing to the surface inside the timed part.
        cairo_surface_flush(surface.get());
        benchmark::ClobberMemory();
    }
    if (!g_png.empty() && width == 1080) {
        cairo_surface_write_to_png(surface.get(), (g_png + ".hand.png").c_str());
    }
}

// Shared by all four benchmarks so that each has a figure for the same sizes. `Summary` looks the
// sizes up as text, so its list must change along with this one.
void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMicrosecond)->Repetitions(3);
    bench->ReportAggregatesOnly(true);
}
BENCHMARK(BM_WholeFrame)->Apply(Sizes);
BENCHMARK(BM_WholeFrameHandDrawn)->Apply(Sizes);
BENCHMARK(BM_OneTokenMoving)->Apply(Sizes);
BENCHMARK(BM_NothingChanged)->Apply(Sizes);

// Keeps the medians of the runs, for the summary.
class Medians : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                // The key has the form "BM_WholeFrame/1080/1920". The time is per iteration in the
                // benchmark's unit, which `Sizes` sets to microseconds.
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

void Summary(const Medians& medians) {
    auto time = [&](const std::string& name) {
        const auto found = medians.times.find(name);
        // A benchmark that did not run, for instance because of a filter on the command line,
        // yields 0. The loop below then leaves out that size, which also keeps the ratios from
        // dividing by zero.
        return found != medians.times.end() ? found->second : 0.0;
    };
    std::printf("\nmedians of three, microseconds per frame\n");
    for (const char* size : {"1080/1920", "540/960"}) {
        const double ours = time(std::string("BM_WholeFrame/") + size);
        const double hand = time(std::string("BM_WholeFrameHandDrawn/") + size);
        const double one = time(std::string("BM_OneTokenMoving/") + size);
        if (ours <= 0 || hand <= 0 || one <= 0) {
            continue;
        }
        std::printf("%-9s whole frame: renderer %.0f, hand-written cairo %.0f, ratio %.2f (goal <= 1): %s\n",
                    size, ours, hand, ours / hand, ours <= hand ? "met" : "missed");
        std::printf("%-9s one token moving: %.0f, whole frame %.0f, ratio %.3f (goal <= 0.10): %s\n", size,
                    one, ours, one / ours, one <= 0.1 * ours ? "met" : "missed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Taken out of the list before the library parses the rest, since it is not one of its
        // flags. The 6 is the length of "--png=".
        if (arg.starts_with("--png=")) {
            g_png = std::string(arg.substr(6));
        } else {
            rest.push_back(argv[i]);
        }
    }
    // `Initialize` removes the flags it knows and lowers the count, so it gets a variable and a
    // pointer array of our own instead of `argv`.
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    // Needs the medians collected during the run, so it can only follow `RunSpecifiedBenchmarks`.
    Summary(medians);
    benchmark::Shutdown();
    return 0;
}
