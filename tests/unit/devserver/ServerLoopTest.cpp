/*
 * Runs a game server's loop on a thread of its own and drives it from the test thread. After SetUp
 * the tests reach the server and the sink only through Post and Call, so the loop's thread alone
 * touches them and they need no lock. The tests check the order of posted jobs, timed work and
 * completions, and what a stop does to jobs before and after it.
 */
#include "devserver/ServerLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/SteadyClock.h"
#include "tests/unit/devserver/ServerFixture.h"

namespace ludo::devserver {
namespace {

using namespace std::chrono_literals;

class ServerLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameServer::Options options;
        options.botWait = 0.05;
        options.logEvents = false;
        server_ = std::make_unique<GameServer>(game_, sink_, ServerSettings::Defaults(), options);
        loop_ = std::make_unique<ServerLoop>(*server_, completions_);
        thread_ = std::thread([this] {
            // Set before Run, so that any job the loop runs already finds the id it compares
            // itself with.
            loopThread_ = std::this_thread::get_id();
            loop_->Run();
        });
    }
    void TearDown() override {
        loop_->Stop();
        // The stop test joins the thread itself, and a second join would throw.
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Each object here refers to ones declared above it, so the order also keeps those alive until
    // their users are destroyed.
    SteadyClock real_;
    GameClock game_{real_, 1.0};
    RecordingSink sink_{game_};
    PostQueue completions_;
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ServerLoop> loop_;
    std::thread thread_;
    std::atomic<std::thread::id> loopThread_;
};

TEST_F(ServerLoopTest, JobsFromOtherThreadsRunOnTheLoopInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kJobs = 200;
    // One list for each poster, written without a lock because the jobs all run on the loop's
    // thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int j = 0; j < kJobs; ++j) {
                loop_->Post([&, t, j] {
                    EXPECT_EQ(std::this_thread::get_id(), loopThread_.load());
                    seen[t].push_back(j);
                });
            }
        });
    }
    // Once the posters are joined all 4 * 200 = 800 jobs are queued, so the Call below comes after
    // them and counts 800.
    for (auto& poster : posters) {
        poster.join();
    }
    auto counted = loop_->Call([&] {
        std::size_t total = 0;
        for (const auto& list : seen) {
            total += list.size();
        }
        return total;
    });
    ASSERT_TRUE(counted);
    EXPECT_EQ(*counted, static_cast<std::size_t>(kThreads * kJobs));
    // Order is promised within one poster's jobs only; jobs of different posters may interleave
    // freely.
    for (const auto& list : seen) {
        for (int j = 0; j < kJobs; ++j) {
            ASSERT_EQ(list[static_cast<std::size_t>(j)], j);
        }
    }
}

TEST_F(ServerLoopTest, TimersWakeTheLoopAndCompletionsAreDrained) {
    std::atomic<bool> drained{false};
    completions_.Post([&] { drained = true; });
    auto launch = loop_->Call([&] {
        std::string error;
        return server_->CreateLaunch("classic-2", "Loop", error);
    });
    // Two layers: the outer is empty if the loop did not run the call, the inner if no launch was
    // made.
    ASSERT_TRUE(launch && *launch);
    TestPlayer me;
    me.token = (*launch)->launch->authorization->accessToken;
    me.secret = (*launch)->launch->secretKey;
    me.templateId = "classic-2";
    loop_->Post([&] { server_->HandleRequest(JsonMapper::Serialize(me.Request("JoinTemplatePool"))); });
    // The bots come 50 ms later, on the loop's own timer, without anything else to wake it.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    bool assigned = false;
    while (!assigned && std::chrono::steady_clock::now() < deadline) {
        // The sink belongs to the loop's thread, so even this look at its messages goes through
        // Call.
        assigned = loop_
                       ->Call([&] {
                           for (const auto& sent : sink_.messages) {
                               if (sent.Action() == "GetTableDetails") {
                                   return true;
                               }
                           }
                           return false;
                       })
                       .value_or(false);
        std::this_thread::yield();
    }
    EXPECT_TRUE(assigned);
    EXPECT_TRUE(drained);
}

TEST_F(ServerLoopTest, JobsPostedBeforeTheStopStillRunAndCallsAfterItGetNothing) {
    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i) {
        loop_->Post([&] { ++ran; });
    }
    loop_->Stop();
    // Joined before counting, so that the ten jobs have had their chance to run.
    thread_.join();
    EXPECT_EQ(ran.load(), 10);
    EXPECT_FALSE(loop_->Call([] { return 1; }).has_value());
}

}  // namespace
}  // namespace ludo::devserver
