// Cost of one frame of the engine with a board-sized scene: 2,000 view objects, 500 routines waiting
// on short timers and 200 tweens running. Reported as microseconds per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/Tweens.h"
#include "platform/engine/ViewObject.h"

namespace {

using namespace ludo;

class Ticker : public Behaviour {
  public:
    void Update() override { ++updates; }
    long updates = 0;
};

Routine Blink(ViewObject& object, double period) {
    for (;;) {
        co_await Wait(period);
        object.SetLocalScale(object.LocalScale() * 1.0f);
        co_await NextFrame();
    }
}

struct Scene {
    explicit Scene(ManualClock& clock) : loop(clock) {
        auto& root = loop.Scenes().ActiveScene().CreateRoot("Canvas");
        host = &root.AddComponent<Ticker>();
        // Four seats of panels, each with labels and images, like the board's tree.
        for (int i = 0; i < 2000; ++i) {
            ViewObject& parent = i < 20 ? root : *objects[static_cast<std::size_t>(i % 20)];
            ViewObject& object = parent.CreateChild("Object" + std::to_string(i));
            if (i % 2 == 0) {
                object.AddComponent<Image>();
            } else {
                object.AddComponent<TextLabel>().text = "<#FBC02D>42</color>";
            }
            if (i % 10 == 0) {
                object.AddComponent<Ticker>();
            }
            objects.push_back(&object);
        }
        for (int i = 0; i < 500; ++i) {
            host->StartRoutine(Blink(*objects[static_cast<std::size_t>(i)], 0.05 + 0.001 * (i % 50)));
        }
    }

    void StartTweens() {
        for (int i = 0; i < 200; ++i) {
            ViewObject& object = *objects[static_cast<std::size_t>(1000 + i)];
            Tweens::Move(object, {static_cast<float>(i), 100, 0}, 1000.0).SetEase(Ease::OutQuad);
        }
    }

    FrameLoop loop;
    Ticker* host = nullptr;
    std::vector<ViewObject*> objects;
};

void BM_Frame(benchmark::State& state) {
    ManualClock clock;
    Scene scene(clock);
    scene.StartTweens();
    for (auto _ : state) {
        clock.Advance(1.0 / 90.0);
        scene.loop.Tick();
    }
    state.counters["routines"] = static_cast<double>(scene.loop.Routines().Count());
    state.counters["tweens"] = static_cast<double>(scene.loop.Tweens().Count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
