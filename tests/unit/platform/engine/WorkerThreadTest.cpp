#include "platform/engine/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LogCapture.h"

namespace ludo {
namespace {

TEST(WorkerThreadTest, JobsRunInOrderOffTheCallersThreadAndAnswerThroughThePostQueue) {
    PostQueue posts;
    WorkerThread worker(posts);
    LogCapture log;
    std::vector<std::string> heard;
    std::atomic<bool> onCallersThread = false;
    const auto caller = std::this_thread::get_id();
    auto listening = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    worker.Run(
        [&] {
            onCallersThread = onCallersThread || std::this_thread::get_id() == caller;
            return std::string("first");
        },
        listening, [&heard](std::string answer) { heard.push_back(answer); });
    worker.Run([] { throw std::runtime_error("disk full"); });
    worker.Run([] { return std::string("unheard"); }, gone,
               [&heard](std::string answer) { heard.push_back(answer); });
    worker.Run([] { return std::string("second"); }, listening,
               [&heard](std::string answer) { heard.push_back(answer); });
    worker.Wait();
    EXPECT_TRUE(heard.empty()) << "answers wait for the main loop";
    gone.reset();
    posts.Drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(onCallersThread);
    EXPECT_EQ(log.Count("A job of the worker thread stopped by an exception: disk full"), 1u);
}

TEST(WorkerThreadTest, DestructionWaitsForTheJobsGivenSoFar) {
    PostQueue posts;
    std::atomic<int> ran = 0;
    {
        WorkerThread worker(posts);
        for (int i = 0; i < 3; ++i) {
            worker.Run([&ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
        }
    }
    EXPECT_EQ(ran, 3);
}

}  // namespace
}  // namespace ludo
