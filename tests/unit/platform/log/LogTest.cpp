/*
 * Checks how Log hands lines to its hooks: the type and stack of each kind, the gate for debug
 * lines, writers on several threads, and hooks that change the hook list during a call. The
 * fixture adds one recording hook before each test, and the tests compare what it collected. Hooks
 * and the debug gate belong to the whole process, so each test has to put them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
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
            // Lines may come from several threads at once, so both this and the copy made in
            // Lines() happen under the mutex.
            lines_.push_back({text, stack, type});
        });
    }
    void TearDown() override {
        // The hook holds this fixture's address and must go before the fixture does. One test has
        // removed it already, so removing an id twice has to be harmless.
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

TEST_F(LogTest, AHookMayRemoveAndAddHooksWhileALineIsWritten) {
    std::vector<std::string> heard;
    const auto note = [&heard](std::string who) {
        return [&heard, who](const std::string& text, const std::string&, LogType) {
            heard.push_back(who + " " + text);
        };
    };
    auto self = std::make_shared<int>(0);
    int next = 0;
    std::vector<int> added;
    // Removes itself and the hook after it, adds eight, then still uses what it holds.
    *self = Log::AddHook(
        [&, self, tag = std::string("first")](const std::string& text, const std::string&, LogType) {
            Log::RemoveHook(*self);
            Log::RemoveHook(next);
            for (int i = 0; i < 8; ++i) {
                added.push_back(Log::AddHook(note("added")));
            }
            // Uses the captured tag after the hook has removed itself, so the callable must
            // outlive its own removal until the call ends.
            heard.push_back(tag + " " + text);
        });
    next = Log::AddHook(note("next"));
    const int last = Log::AddHook(note("last"));
    Log::Info("one");
    Log::Info("two");
    // These hooks refer to the local vector, so they must be gone before the test returns.
    for (int id : added) {
        Log::RemoveHook(id);
    }
    Log::RemoveHook(last);
    Log::Info("three");

    // "next" is removed before its turn comes and hears nothing. The eight new hooks miss the line
    // during which they were added and hear only "two", after "last", because hooks are called in
    // the order they were added.
    std::vector<std::string> expected{"first one", "last one", "last two"};
    expected.insert(expected.end(), 8, "added two");
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(Lines().size(), 3u);
}

}  // namespace
