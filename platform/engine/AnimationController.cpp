/*
 * Starts clips from triggers and integer values and advances the current one by the frame's delta
 * time. Play samples the first pose at once, and Update carries on from there.
 */
#include "platform/engine/AnimationController.h"

#include <cmath>

#include "platform/engine/FrameLoop.h"

namespace ludo {

void AnimationController::SetTrigger(const std::string& name) {
    // Every trigger is counted, but a wired one starts its clip at once and is not kept as set, so
    // IsTriggerSet stays false for it.
    ++triggerCounts_[name];
    auto wired = triggerClips_.find(name);
    if (wired != triggerClips_.end()) {
        Play(wired->second);
        return;
    }
    triggers_[name] = 1;
}

int AnimationController::TriggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void AnimationController::SetInteger(const std::string& name, int value) {
    integers_[name] = value;
    // Value 2 of "state" is looked up as "state=2". Setting the same value again restarts its
    // clip.
    auto wired = integerClips_.find(name + "=" + std::to_string(value));
    if (wired != integerClips_.end()) {
        Play(wired->second);
    }
}

int AnimationController::GetInteger(const std::string& name) const {
    auto it = integers_.find(name);
    return it == integers_.end() ? 0 : it->second;
}

void AnimationController::Play(const std::string& clip) {
    current_ = clip;
    time_ = 0;
    auto it = clips_.find(clip);
    if (it != clips_.end() && it->second.sample) {
        it->second.sample(0);
    }
}

void AnimationController::Update() {
    auto it = clips_.find(current_);
    if (it == clips_.end()) {
        return;
    }
    const Clip& clip = it->second;
    const double end = clip.length;
    // A finished clip is no longer sampled; its last pose was already given.
    if (!clip.loop && time_ >= end) {
        return;
    }
    time_ += Loop().Times().deltaTime;
    double at = time_;
    if (clip.loop && end > 0) {
        // Only the sample time wraps: with length 2 and time_ 5 it is 1, while ClipTime goes on
        // growing.
        at = std::fmod(time_, end);
    } else if (at > end) {
        // The last step lands exactly on the end: length 1, time 0.9 and a step of 0.25 give a
        // sample at 1, not 1.15.
        at = end;
    }
    if (clip.sample) {
        clip.sample(at);
    }
}

}  // namespace ludo
