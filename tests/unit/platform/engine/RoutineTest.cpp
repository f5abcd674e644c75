/*
 * Checks how a behaviour runs coroutines: when they start, which frame a wait ends in, and what
 * stops them. The tests start routines on one host object made with the fixture, drive the frame
 * loop by hand with Step, Steps or StepFor, and then read the journal the routines wrote. A step
 * moves time on by 0.01 s, so waits can be counted in frames. A routine that is accepted runs at
 * once to its first wait, so its journal has entries before any step. Counted locals show when a
 * routine's frame was freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/engine/Behaviour.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace ludo {
namespace {

using testing::EngineTest;

// Counts live instances, so a test can tell that a routine's frame (and everything in it) was freed.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    // Copies are counted too, so that every destructor call is matched by a constructor call and
    // the count returns to 0.
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

class Host : public Behaviour {
  public:
    // A member routine: bound to this host.
    Routine Tick(std::vector<std::string>& journal, std::string tag) {
        // The loop has no exit, so this routine runs until something stops it. It writes one entry
        // as it starts and one per frame after that: two steps leave three entries. The tag is
        // held by value in the coroutine frame, but the journal is a reference and must outlive
        // the routine.
        for (int i = 0;; ++i) {
            journal.push_back(tag + std::to_string(i));
            co_await NextFrame();
        }
    }
};

Routine HoldAndWait(bool& resumed) {
    // Lives in the coroutine frame, so it is destroyed when the routine ends or when its suspended
    // frame is freed.
    Counted held;
    co_await Wait(1.0);
    resumed = true;
}

Routine Inner(std::vector<std::string>& journal) {
    Counted held;
    journal.push_back("inner start");
    co_await Wait(0.05);
    journal.push_back("inner end");
}

Routine Outer(std::vector<std::string>& journal) {
    journal.push_back("outer start");
    // Inner runs to its own wait within this call, and this routine goes on once Inner has ended.
    co_await Inner(journal);
    journal.push_back("outer after inner");
    co_await Inner(journal);
    journal.push_back("outer end");
}

class RoutineTest : public EngineTest {
  protected:
    // The count is static and shared by the whole test program, so what one test left must not
    // reach the next.
    void SetUp() override { Counted::alive = 0; }
    Host& host = Root("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, DeactivationStopsARoutineFreesItsFrameAndItNeverResumes) {
    bool resumed = false;
    host.StartRoutine(HoldAndWait(resumed));
    EXPECT_EQ(Counted::alive, 1);
    host.Object().SetActive(false);
    // No step has run since the deactivation, so the frame was freed inside SetActive itself.
    EXPECT_EQ(Counted::alive, 0);
    host.Object().SetActive(true);
    // Twice the routine's wait, with the object active again: a routine that was merely paused
    // would resume here.
    StepFor(2.0);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(loop.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyStopsANestedChainAtTheEndOfTheFrame) {
    std::vector<std::string> journal;
    host.StartRoutine(Outer(journal));
    EXPECT_EQ(Counted::alive, 1) << "the inner routine is suspended inside the outer one";
    host.Object().Destroy();
    EXPECT_EQ(Counted::alive, 1) << "the object is still there until the frame ends";
    // One step is 0.01 s, too short for the inner 0.05 s wait, so the frame is freed by the
    // destruction and not by the routine ending.
    Step();
    EXPECT_EQ(Counted::alive, 0);
    StepFor(1.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer start", "inner start"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndResumesAfterItsEnd) {
    std::vector<std::string> journal;
    host.StartRoutine(Outer(journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"outer start", "inner start"}))
        << "runs at once to its first wait";
    Steps(4);
    EXPECT_EQ(journal.size(), 2u) << "0.04 s is short of the 0.05 s wait";
    // The fifth step reaches 0.05 s. In that single frame the first Inner ends, Outer goes on, and
    // the second Inner starts and runs to its wait.
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"outer start", "inner start", "inner end",
                                                 "outer after inner", "inner start"}));
    // The second wait began in frame 5, so five more steps end it and with it the whole chain.
    Steps(5);
    EXPECT_EQ(journal.back(), "outer end");
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(loop.Routines().Count(), 0u);
}

Routine Thrower(bool& after) {
    co_await NextFrame();
    throw std::runtime_error("boom");
    after = true;
}

Routine CatchesNothing(std::vector<std::string>& journal, bool& after) {
    journal.push_back("before");
    // There is no try block here, yet the next line still runs: an exception in an awaited routine
    // ends that routine and is not passed on to the one awaiting it.
    co_await Thrower(after);
    journal.push_back("parent resumed");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyTheRoutineThatThrew) {
    std::vector<std::string> logged;
    // The hook writes to a local vector, so it has to be removed before this test returns.
    const int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Exception) {
            logged.push_back(text);
        }
    });
    std::vector<std::string> journal;
    std::vector<std::string> ticks;
    bool after = false;
    host.StartRoutine(CatchesNothing(journal, after));
    host.StartRoutine(host.Tick(ticks, "t"));
    // Thrower throws in the first step. Tick wrote t0 when it started and adds t1 and t2 here,
    // which shows that the throw did not cut the frame short for others.
    Steps(2);
    Log::RemoveHook(hook);

    EXPECT_FALSE(after);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "parent resumed"}));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_EQ(ticks, (std::vector<std::string>{"t0", "t1", "t2"})) << "other routines go on";
}

TEST_F(RoutineTest, StartIsRefusedOnAnInactiveObjectAndStopWorksByIdAndForAll) {
    std::vector<std::string> journal;
    host.Object().SetActive(false);
    // An id of 0 means refused. Calling Tick only creates the coroutine; its body waits for
    // StartRoutine to run it, which is why the journal stays empty.
    EXPECT_EQ(host.StartRoutine(host.Tick(journal, "x")), 0u);
    EXPECT_TRUE(journal.empty());
    host.Object().SetActive(true);

    const auto a = host.StartRoutine(host.Tick(journal, "a"));
    host.StartRoutine(host.Tick(journal, "b"));
    Step();
    host.StopRoutine(a);
    EXPECT_FALSE(host.IsRoutineRunning(a));
    Step();
    // Starting gives a0 and b0, and the first step a1 and b1. After a is stopped, the second step
    // adds b2 alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "a1", "b1", "b2"}));
    host.StopAllRoutines();
    Step();
    EXPECT_EQ(journal.size(), 5u);
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
    std::vector<std::string> journal;
    host.StartRoutine(host.Tick(journal, "a"));
    // Unlike SetActive(false) on the object, which frees the routines, this leaves them running:
    // one entry from the start and two from the steps.
    host.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(journal.size(), 3u);
}

Routine StopsItself(Host& host, std::vector<std::string>& journal) {
    journal.push_back("running");
    // This call stops the very routine that is making it. Its frame is in use, so it can't be
    // freed before the body reaches the next co_await.
    host.StopAllRoutines();
    journal.push_back("goes on to its next wait");
    co_await NextFrame();
    journal.push_back("never");
}

TEST_F(RoutineTest, StoppingTheRunningRoutineTakesEffectAtItsNextWait) {
    std::vector<std::string> journal;
    host.StartRoutine(StopsItself(host, journal));
    Steps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"running", "goes on to its next wait"}));
}

TEST_F(RoutineTest, AChainThatTouchesAGoneObjectIsStopped) {
    auto& other = Root("Other").AddComponent<Host>();
    std::vector<std::string> journal;
    // Started on the host, but the routine is a member of `other` and touches it on every step.
    host.StartRoutine(other.Tick(journal, "o"));
    // Destruction waits for the end of the frame, so the first step still writes o1. The host is
    // alive throughout; it is the loss of the routine's own object that ends the chain in the
    // second step.
    other.Object().Destroy();
    Steps(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"o0", "o1"})) << "stopped once the object is gone";
    EXPECT_EQ(loop.Routines().Count(), 0u);
}

Routine Waits(std::vector<std::string>& journal, const FrameLoop& loop) {
    co_await Wait(0.05);
    journal.push_back("wait " + std::to_string(loop.Times().frame));
    co_await Wait(0);
    journal.push_back("wait0 " + std::to_string(loop.Times().frame));
    co_await EndOfFrame();
    journal.push_back("eof " + std::to_string(loop.Times().frame));
    co_await EndOfFrame();
    journal.push_back("eof " + std::to_string(loop.Times().frame));
    int polls = 0;
    // The condition is not tried at the moment of awaiting. That happens at the end of frame 7, so
    // the polls fall in frames 8, 9 and 10, and the third one answers true.
    co_await WaitUntil([&polls] { return ++polls == 3; });
    journal.push_back("until " + std::to_string(loop.Times().frame));
}

TEST_F(RoutineTest, WaitsResumeInTheRightFrames) {
    std::vector<std::string> journal;
    host.StartRoutine(Waits(journal, loop));
    Steps(12);
    // Wait(0) still costs a frame, from 5 to 6. The first EndOfFrame is awaited during frame 6 and
    // ends in it; the second is awaited at that frame's end, so it has to wait for the end of
    // frame 7.
    EXPECT_EQ(journal, (std::vector<std::string>{"wait 5", "wait0 6", "eof 6", "eof 7", "until 10"}));
}

// The condition stops its own chain, then still uses the routine's frame before it answers.
Routine StopsInItsCondition(Host& host, const std::uint64_t& id, bool stopAll, bool answer,
                            std::vector<std::string>& journal) {
    Counted held;
    int polls = 0;
    // The captures refer to variables in the coroutine frame. The frame must therefore outlive the
    // stop call below, until the condition has returned.
    co_await WaitUntil([&] {
        if (stopAll) {
            host.StopAllRoutines();
        } else {
            host.StopRoutine(id);
        }
        journal.push_back("polled " + std::to_string(++polls));
        return answer;
    });
    journal.push_back("resumed");
}

TEST_F(RoutineTest, AWaitConditionThatStopsItsOwnRoutineEndsItThere) {
    struct Case {
        const char* name;
        bool stopAll;
        bool answer;
    };
    const Case cases[] = {{"by id, holds", false, true},
                          {"by id, does not hold", false, false},
                          {"all, holds", true, true},
                          {"all, does not hold", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        std::uint64_t id = 0;
        // The routine takes the id by reference because it isn't known until StartRoutine returns.
        // The condition is first polled in a later step, when the real id is in place.
        id = host.StartRoutine(StopsInItsCondition(host, id, c.stopAll, c.answer, journal));
        ASSERT_NE(id, 0u);
        // The first step polls and stops the routine. The other two would show a second poll, or a
        // resume in the cases where the condition answered true.
        Steps(3);
        EXPECT_EQ(journal, std::vector<std::string>{"polled 1"});
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_FALSE(host.IsRoutineRunning(id));
        EXPECT_EQ(loop.Routines().Count(), 0u);
    }
}

Routine ThrowsInItsCondition(std::vector<std::string>& journal) {
    Counted held;
    co_await WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
    journal.push_back("resumed");
}

TEST_F(RoutineTest, AWaitConditionThatThrowsIsLoggedAndEndsOnlyItsRoutine) {
    LogCapture log;
    std::vector<std::string> journal;
    std::vector<std::string> ticks;
    host.StartRoutine(ThrowsInItsCondition(journal));
    host.StartRoutine(host.Tick(ticks, "t"));
    Steps(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(ticks, (std::vector<std::string>{"t0", "t1", "t2"}));
    EXPECT_EQ(log.Count("A routine's wait condition stopped by an exception: bad condition"), 1u);
}

// A guard in a routine's frame that starts routines when it goes, as a cleanup might.
struct StartsRoutinesWhenFreed {
    Host& host;
    std::vector<std::string>& journal;
    // Runs while the stopped routine's frame is being destroyed, so StartRoutine is entered from
    // within StopRoutine and adds to the running routines at that moment.
    ~StartsRoutinesWhenFreed() {
        for (int i = 0; i < 8; ++i) {
            host.StartRoutine(host.Tick(journal, "late" + std::to_string(i) + "."));
        }
    }
};

Routine HoldsAGuard(Host& host, std::vector<std::string>& journal) {
    StartsRoutinesWhenFreed guard{host, journal};
    co_await NextFrame();
    journal.push_back("never");
}

TEST_F(RoutineTest, StoppingARoutineWhoseFrameStartsRoutinesAsItGoesIsSafe) {
    std::vector<std::string> journal;
    std::vector<std::string> ticks;
    host.StartRoutine(host.Tick(ticks, "t"));
    const auto id = host.StartRoutine(HoldsAGuard(host, journal));
    host.StartRoutine(host.Tick(ticks, "u"));
    // The stopped routine was started between t and u, so a neighbour on either side would show a
    // mix-up in the list.
    host.StopRoutine(id);
    EXPECT_EQ(journal.size(), 8u) << "each started at once up to its first wait";
    EXPECT_EQ(journal.front(), "late0.0");
    // The eight late routines plus t and u; the stopped one no longer counts.
    EXPECT_EQ(loop.Routines().Count(), 10u);
    Step();
    EXPECT_EQ(journal.size(), 16u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "never"), 0);
    EXPECT_EQ(ticks, (std::vector<std::string>{"t0", "u0", "t1", "u1"}));
}

}  // namespace
}  // namespace ludo
