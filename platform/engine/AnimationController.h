#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace ludo {

// Plays named clips on its object, driven by trigger and integer parameters as the art sets them up:
// a trigger or an integer value can be wired to a clip. The controller keeps every parameter it was
// given so that logic and tests can read what the screen was told.
class AnimationController : public Behaviour {
  public:
    // A clip samples the animation at a time from 0 to its length.
    struct Clip {
        double length = 0;
        bool loop = false;
        std::function<void(double time)> sample;
    };

    void AddClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    void OnTrigger(const std::string& trigger, const std::string& clip) { triggerClips_[trigger] = clip; }
    void OnInteger(const std::string& parameter, int value, const std::string& clip) {
        integerClips_[parameter + "=" + std::to_string(value)] = clip;
    }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    int TriggerCount(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Starts a clip from its beginning; an unknown name is remembered but plays nothing.
    void Play(const std::string& clip);
    const std::string& CurrentClip() const { return current_; }
    double ClipTime() const { return time_; }

    void Update() override;

  private:
    std::map<std::string, Clip> clips_;
    std::map<std::string, std::string> triggerClips_;
    std::map<std::string, std::string> integerClips_;
    std::map<std::string, int> triggers_;
    std::map<std::string, int> triggerCounts_;
    std::map<std::string, int> integers_;
    std::string current_;
    double time_ = 0;
};

}  // namespace ludo
