/*
 * Pins down what one step of the frame loop does and in which order: posted jobs, updates,
 * routines, delayed calls, tweens, late updates, end-of-frame work and finally destruction.
 * Behaviours and callbacks write into one journal, which the tests compare with an expected list
 * after stepping the loop by hand. Further tests cover the hooks of an object's life, game time
 * against real time, and a frame that goes on after one of its steps throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Tweens.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace ludo {
namespace {

using testing::EngineTest;

// Writes every hook it gets into a shared journal.
class Recorder : public Behaviour {
  public:
    // Keeps a reference to the journal, so the journal must outlive every hook call. Recorders may
    // share one, and a tag tells them apart: "hidden" turns "awake" into "hidden:awake".
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "")
        : journal_(journal), tag_(tag) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        // Off by default, so tests about the life of an object can step many frames without their
        // journal filling up with updates.
        if (logUpdates) {
            Note("update");
        }
    }
    void LateUpdate() override {
        if (logUpdates) {
            Note("late");
        }
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }

    bool logUpdates = false;

  private:
    void Note(const std::string& what) { journal_.push_back(tag_.empty() ? what : tag_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

class FrameLoopTest : public EngineTest {
  protected:
    std::vector<std::string> journal;
};

// Leaves two marks in one frame, one at the routines' turn and one at its end. The journal is held
// by reference across both waits and must live until the routine is done.
Routine RoutineStep(std::vector<std::string>& journal) {
    co_await NextFrame();
    journal.push_back("routine");
    co_await EndOfFrame();
    journal.push_back("end-of-frame");
}

TEST_F(FrameLoopTest, OneFrameRunsItsStepsInTheFixedOrder) {
    auto& object = Root();
    auto& recorder = object.AddComponent<Recorder>(journal);
    Step();  // Start runs here.
    // Drops awake, enable and start, so that only the measured frame is compared.
    journal.clear();

    // The work is asked for in another order than it runs: the post is made after the routine, the
    // delayed call and the tween, yet comes first. The order therefore belongs to the loop and not
    // to the caller.
    recorder.logUpdates = true;
    recorder.StartRoutine(RoutineStep(journal));
    recorder.Invoke("Later", 0, [&] { journal.push_back("invoke"); });
    Tweens::Value(recorder, 0, 1, 0, {}).OnComplete(recorder, [&] { journal.push_back("tween"); });
    // Must stay alive until the step has run, as a post whose receiver is gone is dropped.
    auto receiver = std::make_shared<int>(0);
    loop.Posts().Post(receiver, [&] { journal.push_back("post"); });
    object.Destroy();
    // The destroy asked for before the frame happens at the end of the next one, after everything else.
    Step();

    const std::vector<std::string> expected{"post", "update",       "routine", "invoke", "tween",
                                            "late", "end-of-frame", "disable", "destroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoopTest, HooksFollowTheLifeOfAnObject) {
    auto& parent = Root();
    auto& child = parent.CreateChild("Child");
    // Has to come before the component is added; on an active object awake and enable would be
    // noted at once.
    child.SetActive(false);
    child.AddComponent<Recorder>(journal);
    EXPECT_TRUE(journal.empty()) << "nothing wakes on an inactive object";

    child.SetActive(true);
    // Two steps but one "start" in the expected list: start runs once, and updates are not being
    // logged.
    Step();
    Step();
    // Switching the parent reaches the child's behaviour as disable and enable, without a second
    // awake or start.
    parent.SetActive(false);
    parent.SetActive(true);
    loop.SetPaused(false);  // running already: nothing to tell
    // Only changes are told: three times true gives one "pause", twice false gives one "resume".
    for (const bool paused : {true, true, true, false, false}) {
        loop.SetPaused(paused);
    }
    loop.Quit();
    child.Destroy();
    EXPECT_EQ(journal.back(), "quit") << "destroy waits for the end of the frame";
    Step();

    const std::vector<std::string> expected{"awake", "enable", "start", "disable", "enable",
                                            "pause", "resume", "quit",  "disable", "destroy"};
    EXPECT_EQ(journal, expected);
}

TEST_F(FrameLoopTest, DisablingABehaviourCallsItsHooksButKeepsItsStart) {
    auto& recorder = Root().AddComponent<Recorder>(journal);
    // Awake and enable have already run inside AddComponent, while start waits for a frame.
    // Disabling in between holds it back until the first frame after the behaviour is enabled
    // again.
    recorder.SetEnabled(false);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"awake", "enable", "disable"})) << "no start while disabled";
    recorder.SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"awake", "enable", "disable", "enable", "start"}));
}

Routine WaitGame(bool& done) {
    co_await Wait(1.0);
    done = true;
}

Routine WaitReal(bool& done) {
    co_await WaitRealtime(1.0);
    done = true;
}

TEST_F(FrameLoopTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
    auto& recorder = Root().AddComponent<Recorder>(journal);
    bool gameDone = false;
    bool realDone = false;
    bool invoked = false;
    recorder.StartRoutine(WaitGame(gameDone));
    recorder.StartRoutine(WaitReal(realDone));
    recorder.Invoke("Later", 0.5, [&] { invoked = true; });

    // Two real seconds pass with game time standing still at 0, so just the real-time wait of 1 s
    // ends. The delayed call and the game wait keep their full 0.5 s and 1 s, which the two
    // half-second runs below then use up one after the other.
    loop.SetTimeScale(0);
    StepFor(2.0);
    EXPECT_DOUBLE_EQ(loop.Times().gameTime, 0.0);
    EXPECT_NEAR(loop.Times().realTime, 2.0, 1e-9);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_FALSE(invoked);

    loop.SetTimeScale(1);
    StepFor(0.5);
    EXPECT_TRUE(invoked);
    EXPECT_FALSE(gameDone);
    StepFor(0.5);
    EXPECT_TRUE(gameDone);
}

TEST_F(FrameLoopTest, AStallAddsAtMostTheMaximumStepOfGameTime) {
    // The default cap lets a step add at most a third of a second to game time, while real time
    // takes all 5 s.
    Step(5.0);
    EXPECT_NEAR(loop.Times().gameTime, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(loop.Times().realTime, 5.0, 1e-12);
    // With the cap at 10 the next 5 s count in full, which makes 5 + 1/3 in total.
    loop.SetMaximumDeltaTime(10);
    Step(5.0);
    EXPECT_NEAR(loop.Times().gameTime, 5.0 + 1.0 / 3.0, 1e-12);
}

TEST_F(FrameLoopTest, PostsForAGoneReceiverAreDropped) {
    int ran = 0;
    auto alive = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    loop.Posts().Post(alive, [&] { ++ran; });
    // Adds 100 so that a wrong run cannot be mistaken for the right one: 101 instead of 1.
    loop.Posts().Post(gone, [&] { ran += 100; });
    // This was the last owner. The queue does not keep a receiver alive, so the job finds it gone
    // when its turn comes.
    gone.reset();
    Step();
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameLoopTest, FindObjectOfTypeSeesOnlyActiveObjects) {
    auto& hidden = Root("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(journal, "hidden");
    // Null is the answer when the only match sits on an inactive object.
    EXPECT_EQ(loop.FindObjectOfType<Recorder>(), nullptr);
    auto& shown = Root("Shown").AddComponent<Recorder>(journal, "shown");
    EXPECT_EQ(loop.FindObjectOfType<Recorder>(), &shown);
}

// Throws "boom" from the hook it is told to.
class Thrower : public Behaviour {
  public:
    std::string in;
    void Start() override { ThrowIn("start"); }
    void Update() override { ThrowIn("update"); }
    void LateUpdate() override { ThrowIn("late"); }

  private:
    // Throws each time the chosen hook runs, not just once. An `in` that names none of the three
    // hooks makes the behaviour harmless.
    void ThrowIn(const std::string& hook) {
        if (in == hook) {
            throw std::runtime_error("boom");
        }
    }
};

TEST_F(FrameLoopTest, AStepThatThrowsIsLoggedAndTheRestOfTheFrameGoesOn) {
    struct Case {
        const char* step;
        const char* line;
    };
    // The step name also goes into the thrower's `in`. For post, invoke and tween it matches no
    // hook, so there the thrower itself does nothing and the exception comes from the scheduled
    // callback.
    const Case cases[] = {
        {"post", "A posted job stopped by an exception: boom"},
        {"start", "Start of a behaviour on 'Thrower' stopped by an exception: boom"},
        {"update", "Update of a behaviour on 'Thrower' stopped by an exception: boom"},
        {"late", "LateUpdate of a behaviour on 'Thrower' stopped by an exception: boom"},
        {"invoke", "The delayed call 'Boom' stopped by an exception: boom"},
        {"tween", "A tween stopped by an exception: boom"},
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto& object = Root("Recorder");
        auto& recorder = object.AddComponent<Recorder>(journal);
        // Gets the recorder's own start out of the way; in the "start" case the next step is
        // already the measured one.
        Step();
        auto& thrower = Root("Thrower").AddComponent<Thrower>();
        const std::string step = c.step;
        thrower.in = step;
        // For "start" the thrower must not have started yet, since its first start has to fall
        // into the measured frame.
        if (step != "start") {
            Step();  // the thrower's start
        }
        // Scheduled ahead of the recorder's own post, delayed call and tween, so the journal also
        // shows that the work queued behind the failing item in the same stage still runs.
        if (step == "post") {
            loop.Posts().Post(boom);
        } else if (step == "invoke") {
            thrower.Invoke("Boom", 0, boom);
        } else if (step == "tween") {
            Tweens::Value(thrower, 0, 1, 0, {}).OnComplete(thrower, boom);
        }
        journal.clear();
        recorder.logUpdates = true;
        recorder.StartRoutine(RoutineStep(journal));
        recorder.Invoke("Later", 0, [&] { journal.push_back("invoke"); });
        Tweens::Value(recorder, 0, 1, 0, {}).OnComplete(recorder, [&] { journal.push_back("tween"); });
        auto receiver = std::make_shared<int>(0);
        loop.Posts().Post(receiver, [&] { journal.push_back("post"); });
        LogCapture log;
        Step();
        EXPECT_EQ(journal, (std::vector<std::string>{"post", "update", "routine", "invoke", "tween", "late",
                                                     "end-of-frame"}));
        // Counted before the next step, because a thrower set to update or late throws again in
        // every frame.
        EXPECT_EQ(log.Count(c.line), 1u) << log.Text();
        journal.clear();
        Step();
        EXPECT_EQ(journal, (std::vector<std::string>{"update", "late"})) << "the next frame runs as ever";
        // Both objects go before the next case, otherwise the old recorder would write into its
        // journal too. The last clear drops their disable and destroy notes.
        object.Destroy();
        thrower.Object().Destroy();
        Step();
        journal.clear();
    }
}

}  // namespace
}  // namespace ludo
