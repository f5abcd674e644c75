#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace ludo {

// A component with a life on the frame loop. The hooks are called in this order: Awake when the
// component first finds its object active, OnEnable each time it becomes active and enabled, Start
// once before its first update, Update and LateUpdate each frame while active and enabled, OnDisable
// when it stops being so, and OnDestroy when it goes. Routines and delayed calls are owned here.
class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active in the tree and enabled: the state in which it is updated.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that does not override these is taken off the per-frame lists after the first call.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine at once up to its first wait and then on the frame loop. Refused (logged, 0
    // returned) while the object is inactive. The routine stops when the object is deactivated or
    // destroyed; disabling the behaviour alone does not stop it.
    std::uint64_t StartRoutine(Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::uint64_t id) const;

    // Calls `call` after `delay` seconds of game time. Pending calls survive deactivation and die with
    // the behaviour.
    void Invoke(const std::string& name, double delay, std::function<void()> call);
    void InvokeRepeating(const std::string& name, double delay, double interval, std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

  private:
    friend class ViewObject;
    friend class FrameLoop;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    int updateSlot_ = -1;
    int lateSlot_ = -1;
    int allSlot_ = -1;
};

}  // namespace ludo
