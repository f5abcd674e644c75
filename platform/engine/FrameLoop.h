#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameTimes.h"
#include "platform/engine/InvokeScheduler.h"
#include "platform/engine/PostQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TweenManager.h"
#include "platform/engine/Vector.h"

namespace ludo {

class Behaviour;
class Component;
class ViewObject;

// The main loop. Each Tick runs one frame in a fixed order: posted completions, scene loads asked for
// in the last frame, Start of new behaviours then Update, due routines, due delayed calls, tweens,
// LateUpdate, end-of-frame waits, deferred destroys. Real time comes from the clock; game time follows
// it scaled by the time scale, with one frame's step capped so that a long stall (the app in the
// background) does not leap every timer at once.
class FrameLoop {
  public:
    explicit FrameLoop(Clock& clock);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop of this process, for code that is not on a view object. Null when there is none.
    static FrameLoop* Current();

    void Tick();

    const FrameTimes& Times() const { return times_; }
    double TimeScale() const { return times_.timeScale; }
    void SetTimeScale(double scale) { times_.timeScale = scale < 0 ? 0 : scale; }
    // The most game time one frame may add (default one third of a second); real time is never capped.
    void SetMaximumDeltaTime(double seconds) { maximumDelta_ = seconds; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    PostQueue& Posts() { return posts_; }
    RoutineScheduler& Routines() { return routines_; }
    InvokeScheduler& Invokes() { return invokes_; }
    TweenManager& Tweens() { return tweens_; }
    SceneManager& Scenes() { return *scenes_; }

    // The app went to the background (true) or came back (false). Behaviours hear of it only when the
    // state changes.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Tells every behaviour that the app quits, then asks the runner to stop.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Runs frames paced to the target frame rate until `keepRunning` says no or Quit is asked.
    void Run(const std::function<bool()>& keepRunning = {});

    // First live behaviour of the type on an active object, in any loaded scene.
    template <class T>
    T* FindObjectOfType() const {
        for (Behaviour* b : all_) {
            if (auto* found = dynamic_cast<T*>(b); found != nullptr && found->IsActiveAndEnabled()) {
                return found;
            }
        }
        return nullptr;
    }

    std::size_t BehaviourCount() const;

  private:
    friend class ViewObject;
    friend class Component;

    void Register(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void QueueDestroy(std::shared_ptr<ViewObject> object);
    void QueueDestroy(std::shared_ptr<Component> component);

    void RunStartsAndUpdates();
    void RunLateUpdates();
    void RunEach(std::vector<Behaviour*>& list, void (Behaviour::*hook)(), bool Behaviour::*wants,
                 int Behaviour::*slot, const char* name);
    void RunDestroys();
    void CompactLists();
    void Broadcast(const std::function<void(Behaviour&)>& call);

    Clock& clock_;
    FrameTimes times_;
    double lastClock_ = 0;
    double startClock_ = 0;
    double maximumDelta_ = 1.0 / 3.0;
    int targetFrameRate_ = 60;
    Vec2 screenSize_{1080, 1920};
    bool paused_ = false;
    bool quitRequested_ = false;

    PostQueue posts_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    TweenManager tweens_;

    // Registered behaviours; a slot is set to null when its behaviour goes and compacted after the frame.
    std::vector<Behaviour*> all_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> pendingStart_;
    bool listsDirty_ = false;

    std::vector<std::shared_ptr<ViewObject>> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;

    // Declared last so that scenes go before the schedulers their objects use.
    std::unique_ptr<SceneManager> scenes_;
};

}  // namespace ludo
