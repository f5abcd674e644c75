/*
 * Drives behaviours, schedulers and scenes one frame at a time, and keeps the lists that say whom
 * to call. Tick first publishes the frame's times, then runs the phases that read them. Register
 * gives a behaviour a slot in each per-frame list, and Unregister only nulls those slots, because
 * a pass may be walking the lists; CompactLists closes the holes at the end of Tick. Destruction
 * is queued likewise and carried out after the other phases, so hooks can ask for it at any point.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/engine/Behaviour.h"
#include "platform/engine/RunIsolated.h"
#include "platform/engine/ViewObject.h"

namespace ludo {

namespace {
FrameLoop* current = nullptr;

std::string HookOn(const char* hook, const Behaviour& behaviour) {
    return std::string(hook) + " of a behaviour on '" + behaviour.Object().Name() + "'";
}
}  // namespace

// times_ is declared before the schedulers, so it is already constructed when they are given it.
// Setting lastClock_ here makes the first frame's step count from construction.
FrameLoop::FrameLoop(Clock& clock) : clock_(clock), routines_(times_), invokes_(times_), tweens_(times_) {
    startClock_ = lastClock_ = clock_.Now();
    scenes_ = std::make_unique<SceneManager>(*this);
    current = this;
}

FrameLoop::~FrameLoop() {
    // Runs while scenes_ is still set and this loop is still current, so teardown hooks can reach
    // both.
    scenes_->DestroyAll();
    scenes_.reset();
    // A loop created later may have taken over as current; it must not be cleared here.
    if (current == this) {
        current = nullptr;
    }
}

FrameLoop* FrameLoop::Current() {
    return current;
}

void FrameLoop::Tick() {
    const double now = clock_.Now();
    // A clock that steps back gives a step of 0, not a negative one.
    const double realDelta = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    ++times_.frame;
    times_.realTime = now - startClock_;
    times_.unscaledDeltaTime = realDelta;
    // The cap applies before the scale: with the default cap, a 5 second stall at scale 0.5 adds
    // 1/6 second of game time, while realTime moves on the full 5.
    times_.deltaTime = std::min(realDelta, maximumDelta_) * times_.timeScale;
    times_.gameTime += times_.deltaTime;

    posts_.Drain();
    scenes_->ProcessPending();
    RunStartsAndUpdates();
    routines_.RunDue();
    invokes_.RunDue();
    tweens_.Run();
    RunLateUpdates();
    routines_.RunEndOfFrame();
    RunDestroys();
    CompactLists();
}

void FrameLoop::RunStartsAndUpdates() {
    // Behaviours woken during this pass start in it too; those made during updates start next frame.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        // A behaviour that is inactive or disabled keeps its place here and is tried again next
        // frame.
        if (b == nullptr || b->started_ || !b->IsActiveAndEnabled()) {
            continue;
        }
        b->started_ = true;
        // Cleared before the call, so Start is not tried again even if it throws. The loop goes by
        // index because Start may add behaviours and make the vector reallocate.
        pendingStart_[i] = nullptr;
        listsDirty_ = true;
        RunIsolated([b] { b->Start(); }, [b] { return HookOn("Start", *b); });
    }
    RunEach(updaters_, &Behaviour::Update, &Behaviour::wantsUpdate_, &Behaviour::updateSlot_, "Update");
}

void FrameLoop::RunLateUpdates() {
    RunEach(lateUpdaters_, &Behaviour::LateUpdate, &Behaviour::wantsLateUpdate_, &Behaviour::lateSlot_,
            "LateUpdate");
}

// Behaviours added during the pass wait for the next frame; one whose hook is not overridden leaves
// the list after its first call. A hook that throws is logged and the others still run.
void FrameLoop::RunEach(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), bool Behaviour::*wants,
                        int Behaviour::*slot, const char* name) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b == nullptr || !b->started_ || !b->IsActiveAndEnabled()) {
            continue;
        }
        RunIsolated([b, hook] { (b->*hook)(); }, [b, name] { return HookOn(name, *b); });
        // The hook may have unregistered its own behaviour, which already nulled the slot; the
        // second test keeps this from touching a slot that is no longer its own.
        if (!(b->*wants) && list[i] == b) {
            list[i] = nullptr;
            b->*slot = -1;
            listsDirty_ = true;
        }
    }
}

void FrameLoop::RunDestroys() {
    // Destroys asked for by OnDestroy hooks run in the same step.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The batch is moved out first, so a destroy queued by a hook goes into the emptied member
        // and not into the vector being walked. The outer loop then picks it up.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& object : objects) {
            object->DestroyNow();
        }
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& component : components) {
            // Objects go first, so a component queued together with its object may already be gone
            // by now.
            if (component->owner_ == nullptr || component->IsDestroyed()) {
                continue;
            }
            ViewObject& owner = *component->owner_;
            owner.DestroyComponentNow(*component);
            // The local batch still holds a reference, so the component outlives this erase and
            // its owner_ can be cleared afterwards.
            std::erase_if(owner.components_, [&component](const auto& c) { return c == component; });
            // Removed from its object, the component no longer follows the object's life.
            component->owner_ = nullptr;
        }
    }
}

void FrameLoop::Register(Behaviour& behaviour) {
    // allSlot_ doubles as the registered mark: -1 means not in the lists, which makes a repeated
    // Register or Unregister harmless.
    if (behaviour.allSlot_ >= 0) {
        return;
    }
    behaviour.allSlot_ = static_cast<int>(all_.size());
    all_.push_back(&behaviour);
    behaviour.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&behaviour);
    behaviour.lateSlot_ = static_cast<int>(lateUpdaters_.size());
    lateUpdaters_.push_back(&behaviour);
    pendingStart_.push_back(&behaviour);
}

void FrameLoop::Unregister(Behaviour& behaviour) {
    if (behaviour.allSlot_ < 0) {
        return;
    }
    all_[behaviour.allSlot_] = nullptr;
    if (behaviour.updateSlot_ >= 0) {
        updaters_[behaviour.updateSlot_] = nullptr;
    }
    if (behaviour.lateSlot_ >= 0) {
        lateUpdaters_[behaviour.lateSlot_] = nullptr;
    }
    // No slot is kept for this list, so it has to be searched.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    behaviour.allSlot_ = behaviour.updateSlot_ = behaviour.lateSlot_ = -1;
    listsDirty_ = true;
}

void FrameLoop::CompactLists() {
    if (!listsDirty_) {
        return;
    }
    listsDirty_ = false;
    auto compact = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Slots must match positions again: after [A, null, C] closes up, C moves from 2 to 1,
            // and a stale index would make Unregister null the wrong entry.
            list[i]->*slot = static_cast<int>(i);
        }
    };
    compact(all_, &Behaviour::allSlot_);
    compact(updaters_, &Behaviour::updateSlot_);
    compact(lateUpdaters_, &Behaviour::lateSlot_);
    std::erase(pendingStart_, nullptr);
}

void FrameLoop::QueueDestroy(std::shared_ptr<ViewObject> object) {
    destroyObjects_.push_back(std::move(object));
}

void FrameLoop::QueueDestroy(std::shared_ptr<Component> component) {
    destroyComponents_.push_back(std::move(component));
}

void FrameLoop::Broadcast(const std::function<void(Behaviour&)>& call) {
    // Works on a copy because a hook may register behaviours and reallocate all_; those newcomers
    // are not told.
    const auto snapshot = all_;
    for (Behaviour* b : snapshot) {
        // A hook may destroy others; destruction waits for the frame's end, so the pointers stay good.
        if (b != nullptr && !b->IsDestroyed()) {
            call(*b);
        }
    }
}

void FrameLoop::SetPaused(bool paused) {
    // The platform may say the same twice (a window gets focus it already has); only a change is news.
    if (paused == paused_) {
        return;
    }
    // Set before the broadcast, so a hook that asks Paused() sees the new state.
    paused_ = paused;
    Broadcast([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void FrameLoop::Quit() {
    if (quitRequested_) {
        return;
    }
    // Set first, so a hook that calls Quit again returns at once. The frame in progress still
    // finishes, as Run checks the flag between frames.
    quitRequested_ = true;
    Broadcast([](Behaviour& b) { b.OnApplicationQuit(); });
}

void FrameLoop::Run(const std::function<bool()>& keepRunning) {
    using namespace std::chrono;
    while (!quitRequested_ && (!keepRunning || keepRunning())) {
        const auto begin = steady_clock::now();
        Tick();
        // The wait counts from the frame's start: at 60 frames a second, 5 ms of work leaves about
        // 11.7 ms of sleep, and an overlong frame none. A rate of 0 or less runs unpaced.
        if (targetFrameRate_ > 0) {
            const auto frame = duration<double>(1.0 / targetFrameRate_);
            std::this_thread::sleep_until(begin + duration_cast<steady_clock::duration>(frame));
        }
    }
}

std::size_t FrameLoop::BehaviourCount() const {
    // Slots emptied during the frame stay until compaction, so the list's size would count too
    // many.
    return std::count_if(all_.begin(), all_.end(), [](Behaviour* b) { return b != nullptr; });
}

}  // namespace ludo
