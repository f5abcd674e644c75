/*
 * Verifies that callbacks tied to an owner stop once that owner is destroyed, whichever way it
 * goes and even if someone still holds its memory. Most tests run each way of going twice, without
 * and with an extra shared pointer to the receiver. They make the receiver, register callbacks,
 * destroy it, step the loop so that the deferred destruction happens, and then trigger the
 * callbacks again. Plain guards, guards called from another thread, and the engine's own
 * listeners, tweens, delayed calls and routines are covered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Tweens.h"
#include "tests/support/EngineTest.h"

namespace ludo {
namespace {

using testing::EngineTest;

class Receiver : public Behaviour {
  public:
    // Never ends by itself, so `steps` keeps growing until the routine is dropped along with its
    // behaviour. The counter is held by reference and must outlive it.
    Routine Count(int& steps) {
        for (;;) {
            co_await NextFrame();
            ++steps;
        }
    }
};

// The ways a receiver goes. With `kept`, someone still holds the receiver's memory, so only its
// destroyed state tells that it is gone.
struct Going {
    std::string name;
    std::function<void(Receiver& receiver)> go;
};

// All three ways must end the same for the receiver; they differ in how far above it the
// destruction starts.
std::vector<Going> Goings() {
    return {
        {"the component destroyed", [](Receiver& r) { r.Destroy(); }},
        {"its object destroyed", [](Receiver& r) { r.Object().Destroy(); }},
        {"its parent destroyed", [](Receiver& r) { r.Object().Parent()->Destroy(); }},
    };
}

class OwnerTest : public EngineTest {
  protected:
    // The extra level matters: one of the ways of going destroys the object's parent, so the
    // receiver cannot sit on a root object.
    Receiver& MakeReceiver() { return Root("Panel").CreateChild("Receiver").AddComponent<Receiver>(); }
};

TEST_F(OwnerTest, AGuardedCallbackRunsWithItsArgumentsOnlyWhileItsOwnerLives) {
    for (const bool kept : {false, true}) {
        for (const auto& going : Goings()) {
            SCOPED_TRACE(going.name + (kept ? ", memory kept" : ""));
            Receiver& receiver = MakeReceiver();
            std::vector<int> heard;
            auto call = Guarded(&receiver, [&heard](int value) { heard.push_back(value); });
            call(1);
            // While this pointer is held the receiver's memory does not expire, so a guard that
            // only watched the memory would let the last call through.
            std::shared_ptr<Component> keep = kept ? receiver.shared_from_this() : nullptr;
            going.go(receiver);
            call(2);  // destruction is deferred to the end of the frame
            Step();
            call(3);
            // 1 was sent while the receiver lived and 2 after Destroy but before the frame ended,
            // so both count. 3 came after the step and is dropped.
            EXPECT_EQ(heard, (std::vector<int>{1, 2}));
        }
    }
}

// Another thread asks the receiver's state itself: a receiver whose memory someone keeps is still gone
// once destroyed, and the hold of a call is let go on the main loop.
TEST_F(OwnerTest, ACallbackFromAnotherThreadRunsOnlyWhileItsOwnerIsNotDestroyed) {
    for (const bool kept : {false, true}) {
        for (const auto& going : Goings()) {
            SCOPED_TRACE(going.name + (kept ? ", memory kept" : ""));
            Receiver& receiver = MakeReceiver();
            std::vector<int> heard;
            auto call =
                GuardedFromAnyThread(receiver, loop.Posts(), [&heard](int value) { heard.push_back(value); });
            // The thread is joined at once, so `heard` is never touched by two threads at a time;
            // what is tested is merely that the call comes from elsewhere.
            const auto callElsewhere = [&call](int value) {
                std::thread([&call, value] { call(value); }).join();
            };
            callElsewhere(1);
            EXPECT_EQ(loop.Posts().Pending(), 1u) << "the call's hold goes back to the main loop";
            std::shared_ptr<Component> keep = kept ? receiver.shared_from_this() : nullptr;
            going.go(receiver);
            // Runs the pending post that lets go of the first call's hold, and carries out the
            // destruction.
            Step();
            callElsewhere(2);
            EXPECT_EQ(heard, (std::vector<int>{1}));
            // The refused call took no hold on the receiver, so it leaves nothing to hand back to
            // the main loop.
            EXPECT_EQ(loop.Posts().Pending(), 0u);
        }
    }
}

TEST_F(OwnerTest, AnObjectOwnsUntilItIsDestroyedAndNothingNeverOwns) {
    ViewObject& object = Root("Owner");
    int calls = 0;
    auto call = Guarded(object, [&calls] { ++calls; });
    // The cast gives the null pointer a type. A guard without an owner counts as already gone and
    // never runs its callback, hence one call in total.
    auto orphan = Guarded(static_cast<const Component*>(nullptr), [&calls] { ++calls; });
    call();
    orphan();
    object.Destroy();
    Step();
    call();
    EXPECT_EQ(calls, 1);
}

// Every engine subscription drops the callbacks of a receiver that is gone while the thing it listens
// to lives on, and keeps calling the others.
TEST_F(OwnerTest, ViewsTweensDelayedCallsAndRoutinesDoNothingOnceTheirOwnerIsGone) {
    for (const bool kept : {false, true}) {
        for (const auto& going : Goings()) {
            SCOPED_TRACE(going.name + (kept ? ", memory kept" : ""));
            ViewObject& source = Root("Source");
            auto& button = source.AddComponent<Button>();
            auto& toggle = source.AddComponent<Toggle>();
            auto& slider = source.AddComponent<Slider>();
            Receiver& receiver = MakeReceiver();
            std::vector<std::string> heard;
            // Registers each listener twice, once for the receiver and once for the source that
            // lives on. Hearing every event exactly once later shows that the right one was
            // dropped.
            for (Owner owner : {Owner(receiver), Owner(source)}) {
                button.AddListener(owner, [&heard] { heard.push_back("tap"); });
                toggle.AddListener(owner, [&heard](bool) { heard.push_back("switch"); });
                slider.AddListener(owner, [&heard](float) { heard.push_back("slide"); });
            }
            // The tween moves the source, but its completion belongs to the receiver. It must
            // therefore reach x = 10 without "moved" being heard.
            Tweens::Move(source, {10, 0, 0}, 0.05).OnComplete(receiver, [&heard] {
                heard.push_back("moved");
            });
            receiver.Invoke("Later", 0.05, [&heard] { heard.push_back("invoke"); });
            int steps = 0;
            receiver.StartRoutine(receiver.Count(steps));
            std::shared_ptr<Component> keep = kept ? receiver.shared_from_this() : nullptr;
            going.go(receiver);
            Step();
            // Taken after the step that destroys the receiver, since the routine may still run in
            // that frame; from here on it must not grow.
            const int stepsWhileThere = steps;
            EXPECT_EQ(button.ListenerCount(), 1u);
            button.Click();
            toggle.Click();
            slider.SetValue(0.5f);
            // Twice the 0.05 s of the tween and the delayed call, so both deadlines are well past.
            StepFor(0.1);
            EXPECT_EQ(heard, (std::vector<std::string>{"tap", "switch", "slide"}));
            EXPECT_EQ(source.Position().x, 10) << "the tween itself ran to its end";
            EXPECT_EQ(steps, stepsWhileThere);
            // Clears the source away so that the next round starts with fresh views and listeners.
            source.Destroy();
            Step();
        }
    }
}

}  // namespace
}  // namespace ludo
