#include "platform/StartupGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Whoever waits on a gate nobody closed (the headless client, the tools, the tests) goes on at once.
TEST(StartupGateTest, AnOpenGateHoldsNothingBack) {
    ludo::StartupGate::Open();
    ludo::StartupGate::Wait();
    SUCCEED();
}

// The windowed client closes the gate before its window and opens it at the first frame: a worker that
// waits goes on then, and a gate opened again stays open for every later waiter.
TEST(StartupGateTest, AWaiterOfAClosedGateGoesOnOnceItIsOpened) {
    ludo::StartupGate::Close();
    std::atomic<bool> passed{false};
    std::thread worker([&passed] {
        ludo::StartupGate::Wait();
        passed = true;
    });
    ludo::StartupGate::Open();
    worker.join();
    EXPECT_TRUE(passed);
    ludo::StartupGate::Wait();
}

}  // namespace
