/*
 * Tests the queue that collects jobs and runs them when it is drained, in the order they were
 * posted. A job may name a receiver, which the queue does not keep alive, and is skipped once that
 * receiver is gone. The tests also cover jobs that throw and posts from several threads.
 */
#include "platform/engine/PostQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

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
    // A job posted while draining waits for the next drain, which is why the first one reports 3
    // jobs and the second 1. The skipped job is not counted.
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

TEST(PostQueue, AJobThatThrowsIsLoggedAndTheRestOfItsBatchStillRuns) {
    PostQueue queue;
    LogCapture log;
    std::vector<int> ran;
    auto receiver = std::make_shared<int>(0);
    queue.Post([&] { ran.push_back(1); });
    queue.Post(receiver, [] { throw std::runtime_error("lost completion"); });
    queue.Post(receiver, [&] { ran.push_back(3); });
    // Not a std::exception, so there is no message to log and the other wording is used.
    queue.Post([] { throw 42; });
    queue.Post([&] { ran.push_back(5); });

    // Jobs that threw count as run.
    EXPECT_EQ(queue.Drain(), 5u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(log.Count("A posted job stopped by an exception: lost completion"), 1u);
    EXPECT_EQ(log.Count("A posted job stopped by an exception of unknown type"), 1u);
}

TEST(PostQueue, TakesPostsFromManyThreads) {
    PostQueue queue;
    // A plain int is enough: the threads only post, and the increments all run in the drain on
    // this thread after the joins.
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
