#include "platform/engine/PostQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ludo {
namespace {

TEST(PostQueue, RunsJobsInOrderAndSkipsGoneReceivers) {
    PostQueue queue;
    std::vector<int> ran;
    auto alive = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    queue.Post([&] { ran.push_back(1); });
    queue.Post(alive, [&] { ran.push_back(2); });
    queue.Post(gone, [&] { ran.push_back(3); });
    queue.Post([&] {
        queue.Post([&] { ran.push_back(5); });
        ran.push_back(4);
    });
    gone.reset();

    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran.back(), 5);
}

TEST(PostQueue, TakesPostsFromManyThreads) {
    PostQueue queue;
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                queue.Post([&] { ++count; });
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    queue.Drain();
    EXPECT_EQ(count, 4000);
}

}  // namespace
}  // namespace ludo
