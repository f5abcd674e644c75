#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace {

using ludo::Log;
using ludo::LogType;
using ::testing::ElementsAre;

struct Line {
    std::string text;
    std::string stack;
    LogType type;
    bool operator==(const Line&) const = default;
};

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hook_ = Log::AddHook([this](const std::string& text, const std::string& stack, LogType type) {
            std::lock_guard lock(mutex_);
            lines_.push_back({text, stack, type});
        });
    }
    void TearDown() override {
        Log::RemoveHook(hook_);
        Log::SetDebug(false);
    }

    std::vector<Line> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

    int hook_ = 0;
    std::mutex mutex_;
    std::vector<Line> lines_;
};

TEST_F(LogTest, HookSeesEveryKindWithItsStack) {
    Log::Info("info");
    Log::Warning("warning");
    Log::Error("error");
    Log::Exception("thrown", "at Frame()");
    EXPECT_THAT(Lines(), ElementsAre(Line{"info", "", LogType::Log}, Line{"warning", "", LogType::Warning},
                                     Line{"error", "", LogType::Error},
                                     Line{"thrown", "at Frame()", LogType::Exception}));
}

TEST_F(LogTest, DebugLinesPassOnlyThroughAnOpenGate) {
    Log::Debug("hidden");
    Log::SetDebug(true);
    Log::Debug("shown");
    EXPECT_THAT(Lines(), ElementsAre(Line{"shown", "", LogType::Log}));
}

TEST_F(LogTest, LinesFromOtherThreadsReachTheHookAndARemovedHookHearsNothing) {
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                Log::Info("from a worker");
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(Lines().size(), 400u);

    Log::RemoveHook(hook_);
    Log::Info("after removal");
    EXPECT_EQ(Lines().size(), 400u);
}

}  // namespace
