// The renderer's cost per frame of a busy game-like screen: a board cached as a static layer, 16 tokens
// moving (two of them jumping, so scaled), four seats with a picture, texts and a turn ring whose fill
// runs down, and about thirty labels, a few of which change every frame. Reported as microseconds per
// frame at 1080 x 1920 and 540 x 960. `--png=FILE` also writes one frame, to look at.
#include <benchmark/benchmark.h>

#include <cmath>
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
#include "platform/render/ViewRenderer.h"

namespace {

using namespace ludo;

constexpr Color kSeatColors[4] = {
    {0.90f, 0.22f, 0.21f, 1}, {0.26f, 0.63f, 0.28f, 1}, {0.99f, 0.75f, 0.18f, 1}, {0.12f, 0.53f, 0.90f, 1}};

std::shared_ptr<Picture> Avatar(Color color) {
    auto picture = std::make_shared<Picture>();
    picture->width = 128;
    picture->height = 128;
    picture->rgba.resize(128 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = &picture->rgba[static_cast<std::size_t>((y * 128 + x) * 4)];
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

struct GameScreen {
    explicit GameScreen(ManualClock& clock) : loop(clock) {
        ViewObject& canvas = loop.Scenes().ActiveScene().CreateRoot("Canvas");
        canvas.SetLocalPosition({540, 960, 0});
        canvas.SetSize({1080, 1920});
        canvas.AddComponent<Image>().color = {0.16f, 0.09f, 0.27f, 1};

        ViewObject& board = Add(canvas, "Board", {0, 0, 0}, {1020, 1020});
        board.AddComponent<Image>().color = {0.98f, 0.96f, 0.90f, 1};
        board.AddComponent<StaticLayer>();
        const float cell = 1020.0f / 15;
        for (int row = 0; row < 15; ++row) {
            for (int col = 0; col < 15; ++col) {
                const bool arm = (row >= 6 && row <= 8) != (col >= 6 && col <= 8);
                if (!arm) {
                    continue;
                }
                const Vec3 at{(col - 7) * cell, (7 - row) * cell, 0};
                const Color color = (row == 7 || col == 7) ? kSeatColors[(row + col) % 4] : Color{1, 1, 1, 1};
                AddImage(board, "Square", at, {cell - 3, cell - 3}, color);
            }
        }
        for (int seat = 0; seat < 4; ++seat) {
            const float sx = seat == 0 || seat == 1 ? -1.0f : 1.0f;
            const float sy = seat == 1 || seat == 2 ? 1.0f : -1.0f;
            AddImage(board, "Yard", {sx * 5 * cell, sy * 5 * cell, 0}, {6 * cell - 6, 6 * cell - 6},
                     kSeatColors[seat]);
            AddImage(board, "YardDisc", {sx * 5 * cell, sy * 5 * cell, 0}, {4 * cell, 4 * cell}, {1, 1, 1, 1},
                     "white_disc");
        }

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
            AddText(panel, "Amount", {70, 0, 0}, {280, 40}, "<#FBC02D>₹ 1,250.00</color>", 30);
            timers.push_back(&AddText(panel, "Timer", {70, -50, 0}, {280, 40}, "00:15", 28));
            AddImage(panel, "Dice", {190, -60, 0}, {70, 70}, {1, 1, 1, 1}, "red_square");
        }
        AddText(canvas, "Header", {0, 880, 0}, {1000, 80}, "<b>POOL TABLE</b> <size=36>#4127</size>", 54);
        AddText(canvas, "Prize", {0, 800, 0}, {1000, 60}, "Prize pool <#FBC02D>₹ 4,800</color>", 40);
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

    void Animate(int frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const float angle = t * 0.8f + static_cast<float>(i) * 0.39f;
            tokens[i]->SetLocalPosition({std::cos(angle) * 420, std::sin(angle) * 420, 0});
            if (i % 8 == 0) {
                const float jump = 1.0f + 0.25f * std::abs(std::sin(t * 6));
                tokens[i]->SetLocalScale({jump, jump, 1});
            }
        }
        for (Image* ring : rings) {
            ring->fillAmount = 1.0f - std::fmod(t / 15.0f, 1.0f);
        }
        if (frame % 60 == 0) {
            const int left = 15 - (frame / 60) % 16;
            for (TextLabel* timer : timers) {
                timer->text = "00:" + std::string(left < 10 ? "0" : "") + std::to_string(left);
            }
        }
    }

    FrameLoop loop;
    std::vector<ViewObject*> tokens;
    std::vector<Image*> rings;
    std::vector<TextLabel*> timers;
};

std::string g_png;

void BM_RenderGameFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    ManualClock clock;
    GameScreen screen(clock);
    ViewRenderer renderer(LUDO_SOURCE_DIR "/tests/fixtures/render");
    SurfacePtr surface = MakeImageSurface(width, height);
    ContextPtr cr(cairo_create(surface.get()));
    int frame = 0;
    screen.Animate(frame);
    renderer.DrawFrame(cr.get(), screen.loop, width, height);  // the first frame fills the caches
    const int rasters = renderer.Sprites().RasterCount();
    for (auto _ : state) {
        screen.Animate(++frame);
        renderer.DrawFrame(cr.get(), screen.loop, width, height);
        cairo_surface_flush(surface.get());
        benchmark::ClobberMemory();
    }
    state.counters["svg_rasters_in_loop"] = renderer.Sprites().RasterCount() - rasters;
    state.counters["board_redraws"] = renderer.StaticLayerDraws();
    if (!g_png.empty() && width == 1080) {
        cairo_surface_write_to_png(surface.get(), g_png.c_str());
    }
}
BENCHMARK(BM_RenderGameFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--png=")) {
            g_png = std::string(arg.substr(6));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
