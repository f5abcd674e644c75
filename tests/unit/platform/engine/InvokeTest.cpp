/*
 * Tests calls that a behaviour schedules by name to run later, once or repeatedly. The tests
 * schedule them on one host, step the loop and compare what landed in `fired`, which holds either
 * frame numbers or marks for the individual calls. They settle when a call is due, in which order
 * due calls run, and what cancelling, throwing, deactivating and destroying do to the pending
 * ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace ludo {
namespace {

using testing::EngineTest;

class Host : public Behaviour {};

class InvokeTest : public EngineTest {
  protected:
    // The base class is built before this member, so Root can already be used here.
    Host& host = Root("Host").AddComponent<Host>();
    std::vector<long long> fired;
    // Notes the frame number, which turns timing into whole numbers: a 0.1 s delay lands in frame
    // 10 at the default step of 0.01 s.
    void Note() { fired.push_back(loop.Times().frame); }
};

TEST_F(InvokeTest, ADelayedCallFiresOnceInTheFrameThatReachesItsDeadline) {
    host.Invoke("Show", 0.1, [this] { Note(); });
    EXPECT_TRUE(host.IsInvoking("Show"));
    Steps(30);
    EXPECT_EQ(fired, (std::vector<long long>{10}));
    EXPECT_FALSE(host.IsInvoking("Show"));
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(InvokeTest, CancellingByNameLeavesTheOthers) {
    host.Invoke("A", 0.05, [this] { fired.push_back(1); });
    host.Invoke("B", 0.05, [this] { fired.push_back(2); });
    // A second pending call under the same name does not replace the first. One cancel removes
    // both, and only B's 2 is left.
    host.Invoke("A", 0.02, [this] { fired.push_back(3); });
    host.CancelInvoke("A");
    EXPECT_FALSE(host.IsInvoking("A"));
    EXPECT_TRUE(host.IsInvoking("B"));
    Steps(10);
    EXPECT_EQ(fired, (std::vector<long long>{2}));

    host.Invoke("C", 0.01, [this] { fired.push_back(4); });
    host.Invoke("D", 0.01, [this] { fired.push_back(5); });
    // Without a name, everything the host has pending is cancelled.
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    Steps(5);
    EXPECT_EQ(fired, (std::vector<long long>{2}));
}

TEST_F(InvokeTest, CallsDueInOneFrameRunInDeadlineThenScheduleOrder) {
    host.Invoke("Late", 0.03, [this] { fired.push_back(3); });
    host.Invoke("First", 0.01, [this] { fired.push_back(1); });
    host.Invoke("Second", 0.01, [this] { fired.push_back(2); });
    // One long step passes all three deadlines. The two calls due at 0.01 run first, in the order
    // they were scheduled, then the one at 0.03, although it was scheduled first.
    Step(0.05);
    EXPECT_EQ(fired, (std::vector<long long>{1, 2, 3}));
}

TEST_F(InvokeTest, ACallCancelledByAnEarlierCallOfTheSameFrameDoesNotRun) {
    host.Invoke("First", 0.01, [this] {
        fired.push_back(1);
        // "Second" is already due in this very step, so the cancel has to count even for a call
        // whose deadline has passed.
        host.CancelInvoke("Second");
    });
    host.Invoke("Second", 0.02, [this] { fired.push_back(2); });
    Step(0.05);
    EXPECT_EQ(fired, (std::vector<long long>{1}));
}

TEST_F(InvokeTest, ACallThatThrowsIsLoggedAndTheOtherCallsAndLaterFramesGoOn) {
    LogCapture log;
    host.Invoke("A", 0.05, [this] { fired.push_back(1); });
    host.Invoke("Boom", 0.05, [] { throw std::runtime_error("boom"); });
    host.Invoke("C", 0.05, [this] { fired.push_back(3); });
    host.InvokeRepeating("Tick", 0.05, 0.05, [this] {
        // Noted before the throw, so `fired` shows that the call ran even though it never finishes
        // normally.
        fired.push_back(4);
        throw std::runtime_error("again");
    });
    StepFor(0.05);
    EXPECT_EQ(fired, (std::vector<long long>{1, 3, 4}));
    EXPECT_EQ(log.Count("The delayed call 'Boom' stopped by an exception: boom"), 1u);
    // The repeating call is due again at 0.10 despite its exception; the one-off "Boom" does not
    // come back.
    StepFor(0.05);
    EXPECT_EQ(fired, (std::vector<long long>{1, 3, 4, 4})) << "a repeating call keeps its rhythm";
    host.CancelInvoke("Tick");
    host.Invoke("D", 0.01, [this] { fired.push_back(5); });
    Step();
    EXPECT_EQ(fired.back(), 5);
    EXPECT_FALSE(host.IsInvoking());
    // Finished, thrown and cancelled calls must all have left the loop's list, not merely have
    // stopped firing.
    EXPECT_EQ(loop.Invokes().Count(), 0u);
    EXPECT_EQ(log.Count("The delayed call 'Tick' stopped by an exception: again"), 2u);
}

TEST_F(InvokeTest, PendingCallsSurviveDeactivationAndDieWithTheBehaviour) {
    host.Invoke("A", 0.05, [this] { fired.push_back(1); });
    // Inactive objects still get their delayed calls; only destruction, below, removes them.
    host.Object().SetActive(false);
    Steps(10);
    EXPECT_EQ(fired, (std::vector<long long>{1}));

    host.Invoke("B", 0.05, [this] { fired.push_back(2); });
    host.Object().Destroy();
    Steps(10);
    EXPECT_EQ(fired, (std::vector<long long>{1}));
    EXPECT_EQ(loop.Invokes().Count(), 0u);
}

TEST_F(InvokeTest, RepeatingCallsKeepTheirRhythmUntilCancelled) {
    host.InvokeRepeating("Poll", 0.02, 0.03, [this] { Note(); });
    // Due at 0.02, 0.05, 0.08 and 0.11, so in frames 2, 5, 8 and 11. The next would be frame 14,
    // after the cancel.
    Steps(12);
    EXPECT_EQ(fired, (std::vector<long long>{2, 5, 8, 11}));
    host.CancelInvoke("Poll");
    Steps(10);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(InvokeTest, AZeroDelayRunsInTheNextFrame) {
    host.Invoke("Now", 0, [this] { Note(); });
    // A zero delay never runs the call inside Invoke itself; it waits for the next frame, here
    // number 1.
    EXPECT_TRUE(fired.empty());
    Step();
    EXPECT_EQ(fired, (std::vector<long long>{1}));
}

}  // namespace
}  // namespace ludo
