/*
 * Checks the counter that shows either the turns left or a count-down in minutes and seconds, and
 * that asks for the table again when a count-down ends far off its due time. The fixture replaces
 * two hooks: utcNow follows the frame loop's clock plus utcJump, and findGamePlayRequest hands out
 * a recorder whose list the tests read. A test starts a count with ShowTimer, steps frames, and
 * makes the end late by advancing the loop's clock or by jumping the UTC clock alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/CountAndTimer.h"
#include "platform/Log.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingTableRequests.h"

namespace {

class CountAndTimerTest : public ludo::testing::EngineTest {
  protected:
    // The hooks read utcJump and requests through the fixture at the time of the call, so a test
    // can change the jump while a count runs.
    void SetUp() override {
        // The device's UTC clock follows the frame loop's real time, plus any jump a test gives it.
        counter.utcNow = [this] {
            return CountAndTimer::UtcClock::time_point{} +
                   std::chrono::duration_cast<CountAndTimer::UtcClock::duration>(
                       std::chrono::duration<double>(clock.Now() + utcJump));
        };
        counter.findGamePlayRequest = [this] { return requests; };
    }
    std::string Text() const { return counter.text->text; }
    // The caption is in the field named value; the number or time is in the one named text.
    std::string Caption() const { return counter.value->text; }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    CountAndTimer& counter = CountAndTimer::Build(Root("countAndTime_Obj"));
    std::shared_ptr<ludo::testing::RecordingTableRequests> requests =
        std::make_shared<ludo::testing::RecordingTableRequests>();
    double utcJump = 0;
};

TEST_F(CountAndTimerTest, TurnsLeftSayTurnForZeroAndOne) {
    struct Case {
        float input;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {1, "Turn Left", "1"}, {0, "Turn Left", "0"}, {5, "Turns Left", "5"}, {12, "Turns Left", "12"}};
    for (const Case& c : cases) {
        counter.ShowCount(c.input);
        EXPECT_EQ(Caption(), c.caption) << c.input;
        EXPECT_EQ(Text(), c.text) << c.input;
        // A turn count uses the same timeRemaining field as the timer, so isTimer is what tells
        // the two apart.
        EXPECT_FALSE(counter.isTimer);
        EXPECT_FLOAT_EQ(counter.timeRemaining, c.input);
    }
}

TEST_F(CountAndTimerTest, TimeLeftShowsDashesUntilItsFirstFrameThenCountsDownToZero) {
    counter.ShowTimer(125, true);
    EXPECT_EQ(Caption(), "Time Left");
    EXPECT_EQ(Text(), "--:--");
    Step();
    // A frame lasts 0.01 s, so 125 has become 124.99; its 124 whole seconds are 2 minutes and 4
    // seconds.
    EXPECT_EQ(Text(), "02:04");
    StepFor(1);
    EXPECT_EQ(Text(), "02:03");
    StepFor(64);
    EXPECT_EQ(Text(), "00:59");
    // After this 0.01 + 1 + 64 + 59.98 = 124.99 s have passed. The 0.01 s left already reads
    // 00:00, although the count has not ended yet.
    StepFor(59.98);
    EXPECT_EQ(Text(), "00:00");
    EXPECT_TRUE(counter.timerIsRunning) << "a hundredth of a second is left";
    Steps(2);
    EXPECT_EQ(Text(), "00:00");
    EXPECT_FALSE(counter.timerIsRunning);
    EXPECT_FLOAT_EQ(counter.timeRemaining, 0);
    EXPECT_TRUE(requests->sent.empty()) << "the count ended on time";
}

TEST_F(CountAndTimerTest, MinutesAndSecondsAreTwoDigitsEachAndMinutesGrowPastNinetyNine) {
    struct Case {
        float input;
        const char* text;
    };
    // The text is read after one frame and cut to whole seconds: 60.5 becomes 60.49 and shows
    // 01:00, and 6005 becomes 6004.99, which is 100 minutes and 4 seconds.
    const Case cases[] = {{60.5f, "01:00"}, {6005, "100:04"}, {9.5f, "00:09"}, {0.5f, "00:00"}};
    for (const Case& c : cases) {
        counter.ShowTimer(c.input, true);
        Step();
        EXPECT_EQ(Text(), c.text) << c.input;
    }
}

TEST_F(CountAndTimerTest, NoTimeLeftOrAStoppedCountShowsWithoutCounting) {
    counter.ShowTimer(0, true);
    EXPECT_EQ(Caption(), "Time Left");
    EXPECT_EQ(Text(), "00:00");
    EXPECT_FALSE(counter.timerIsRunning);
    counter.ShowTimer(30, false);
    // 40 s is longer than the 30 s given, so a count that ran in spite of the false flag would
    // have ended by now.
    StepFor(40);
    EXPECT_EQ(Text(), "--:--");
    EXPECT_TRUE(requests->sent.empty());
}

TEST_F(CountAndTimerTest, ACountThatEndsFarOffTheAppsRunningTimeAsksForTheTableOnce) {
    struct Case {
        const char* name;
        double lateBy;     // the app was in the background past the count's end, by this much
        double clockJump;  // the device's UTC clock jumped ahead
        bool isBack, isClose;
        std::size_t requests;
    };
    // An end 3 s late is let pass and one 10 s late asks for the table, whether the app slept or
    // the UTC clock moved. The last two rows are just as late, but isBack or isClose on the root
    // holds the request back.
    const Case cases[] = {
        {"on time", 0, 0, false, false, 0},
        {"3 s in the background", 3, 0, false, false, 0},
        {"10 s in the background", 10, 0, false, false, 1},
        {"clock 10 s ahead", 0, 10, false, false, 1},
        {"10 s late, going back", 10, 0, true, false, 0},
        {"10 s late, closing", 10, 0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests->sent.clear();
        root.isBack = c.isBack;
        root.isClose = c.isClose;
        counter.ShowTimer(20, true);
        Step();
        // The jump is added up and not reset between cases; a later count starts from the shifted
        // clock, so only a change during a count matters.
        utcJump += c.clockJump;
        if (c.lateBy > 0) {
            // Advance moves the clock without running frames, as for a suspended app, so the next
            // frame finds the whole 20 s and the delay gone at once.
            clock.Advance(20 + c.lateBy);
        }
        StepFor(20.1);
        EXPECT_FALSE(counter.timerIsRunning);
        EXPECT_EQ(requests->sent.size(), c.requests);
    }
}

TEST_F(CountAndTimerTest, OnlyANewCountMayAskAgain) {
    // A 5 s count finds 15 s gone after its first frame and so ends about 10 s late, enough to ask
    // for the table.
    const auto endLate = [this] {
        counter.ShowTimer(5, true);
        Step();
        clock.Advance(15);
        Step();
    };
    endLate();
    EXPECT_EQ(requests->sent, std::vector<std::string>{"TableDetail_1"});
    // Only the running flag is set again, without ShowTimer, so the request already made for this
    // count still blocks another.
    counter.timerIsRunning = true;  // the same count ending a second time
    Step();
    EXPECT_EQ(requests->sent.size(), 1u);
    endLate();
    EXPECT_EQ(requests->sent.size(), 2u);
}

TEST_F(CountAndTimerTest, EveryEndIsLoggedAndTheRunOutLineOnlyInDebug) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "quiet");
        ludo::LogCapture log;
        root.isDebug = debug;
        counter.ShowTimer(2, true);
        clock.Advance(12);
        Step();
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), debug ? 2u : 1u) << log.Text();
        if (debug) {
            EXPECT_EQ(lines.front().text, "Time has run out!");
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix check.
            EXPECT_EQ(lines.back().text.rfind("Time difference: ", 0), 0u) << lines.back().text;
        } else {
            // The single frame takes in the 12 s advance plus its own 0.01 s: 2 - 12.01 = -10.01
            // is left, which is 10.01 s past the end.
            EXPECT_EQ(lines.back().text, "Time difference: 10.01 Last: 2 Current: -10.01");
        }
    }
}

TEST_F(CountAndTimerTest, TheResultSettlesTheCounterUnlessTheTimeIsStillRunning) {
    counter.ShowCount(4);
    counter.ResultShow();
    EXPECT_EQ(Caption(), "Turn Left");
    EXPECT_EQ(Text(), "0");

    counter.ShowTimer(30, false);
    counter.ResultShow();
    EXPECT_EQ(Caption(), "Time Left");
    EXPECT_EQ(Text(), "00:00");
    EXPECT_TRUE(counter.tableDetailSent);

    counter.ShowTimer(30, true);
    Step();
    // On a running count ResultShow writes 00:00 but does not stop it. Two frames have gone by at
    // the next check, so 29.98 is left and 00:29 comes back.
    counter.ResultShow();
    EXPECT_EQ(Text(), "00:00");
    EXPECT_TRUE(counter.timerIsRunning);
    Step();
    EXPECT_EQ(Text(), "00:29") << "the running count writes over it";
}

}  // namespace
