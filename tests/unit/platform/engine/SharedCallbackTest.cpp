#include "platform/engine/SharedCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace ludo {
namespace {

TEST(SharedCallback, AnEmptySlotCallsNothing) {
    SharedCallback<int> slot;
    EXPECT_FALSE(slot);
    EXPECT_FALSE(slot(1));
    int got = 0;
    slot = [&](int value) { got = value; };
    EXPECT_TRUE(slot(7));
    EXPECT_EQ(got, 7);
    slot = nullptr;
    EXPECT_FALSE(slot(8));
    EXPECT_EQ(got, 7);
}

// A delivery thread keeps calling while the main thread replaces and clears the callback, whose state
// goes with it; under the address sanitizer a call into a freed callback would show.
TEST(SharedCallback, ReplacingTheCallbackWhileAnotherThreadCallsItIsSafe) {
    SharedCallback<int> slot;
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::thread caller([&] {
        while (!stop) {
            if (slot(1)) {
                ++calls;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        auto state = std::make_shared<long>(0);
        slot = [state](int value) { *state += value; };
        if (i % 3 == 0) {
            slot = nullptr;
        }
    }
    while (calls == 0) {
        slot = [](int) {};
    }
    stop = true;
    caller.join();
    EXPECT_GT(calls.load(), 0);
}

}  // namespace
}  // namespace ludo
