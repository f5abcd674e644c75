#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ViewObject.h"

namespace ludo::testing {

// A frame loop on a manual clock. Step() runs one frame of `dt` seconds; StepFor() runs frames until
// the given time has passed. Times are exact sums of the steps, so tests state timings in numbers.
class EngineTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.01;

    // Objects go with their hooks while the test's fixture members still exist; locals of the test
    // body are gone by now, so hooks that write somewhere should write into fixture members.
    void TearDown() override { loop.Scenes().DestroyAll(); }

    void Step(double dt = kStep) {
        clock.Advance(dt);
        loop.Tick();
    }
    void Steps(int frames, double dt = kStep) {
        for (int i = 0; i < frames; ++i) {
            Step(dt);
        }
    }
    void StepFor(double seconds, double dt = kStep) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        Steps(frames, dt);
    }
    // Runs frames until `condition` holds after one, for waits on real network peers; false when
    // `timeout` of real time passed first. Game time still moves by exactly `dt` a frame.
    bool StepUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20), double dt = kStep) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Step(dt);
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ViewObject& Root(std::string name = "Root") {
        return loop.Scenes().ActiveScene().CreateRoot(std::move(name));
    }

    ManualClock clock;
    FrameLoop loop{clock};
};

}  // namespace ludo::testing
