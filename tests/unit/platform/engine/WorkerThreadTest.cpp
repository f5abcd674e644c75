/*
 * Checks the promises of WorkerThread: jobs run one after another on a thread of its own,
 * destruction stops the running job and drops the waiting ones, and an exception ends only the job
 * that threw it. Jobs report through atomics, promises or a locked vector that the test thread
 * reads.
 */
#include "platform/engine/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ludo {
namespace {

TEST(WorkerThreadTest, JobsRunInOrderOffTheCallersThread) {
    std::mutex lock;
    std::vector<int> order;
    std::promise<std::thread::id> ranOn;
    {
        WorkerThread worker;
        for (int i = 0; i < 5; ++i) {
            worker.Run([&, i](std::stop_token) {
                std::lock_guard<std::mutex> hold(lock);
                order.push_back(i);
            });
        }
        worker.Run([&](std::stop_token) { ranOn.set_value(std::this_thread::get_id()); });
        // The get() also waits for this last job and so for the five before it; without it,
        // leaving the scope could drop some of them.
        EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(WorkerThreadTest, GoingAwayStopsTheRunningJobAndDropsTheRest) {
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> laterRan{false};
    {
        WorkerThread worker;
        worker.Run([&](std::stop_token stop) {
            started = true;
            while (!stop.stop_requested()) {
                std::this_thread::yield();
            }
            sawStop = true;
        });
        worker.Run([&](std::stop_token) { laterRan = true; });
        // The job must be running before the worker goes, or it could be dropped unrun and never
        // see the stop.
        while (!started) {
            std::this_thread::yield();
        }
    }
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(laterRan);
}

TEST(WorkerThreadTest, WaitReturnsOnceTheJobsGivenBeforeHaveRun) {
    WorkerThread worker;
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        worker.Run([&ran](std::stop_token) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++ran;
        });
    }
    worker.Run([](std::stop_token) { throw std::runtime_error("disk full"); });
    // The throwing job is the last one, so Wait() must count it as done too. The second call finds
    // nothing left to wait for.
    worker.Wait();
    EXPECT_EQ(ran, 3);
    worker.Wait();
}

TEST(WorkerThreadTest, AJobThatThrowsLeavesTheWorkerServing) {
    std::promise<void> next;
    WorkerThread worker;
    worker.Run([](std::stop_token) { throw std::runtime_error("broken archive"); });
    worker.Run([&](std::stop_token) { next.set_value(); });
    // The time limit turns a dead worker into a failure instead of a hang.
    EXPECT_EQ(next.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace ludo
