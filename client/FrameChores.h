#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Behaviour.h"

// Runs the work a run of the client does beside the game (feeding a replay, taking the pictures it
// was asked for) in every frame's update, as the game's own behaviours do, so that the loop's run
// condition only decides whether to go on.
class FrameChores : public ludo::Behaviour {
  public:
    explicit FrameChores(std::function<void()> chores) : chores_(std::move(chores)) {}

    void Update() override { chores_(); }

  private:
    std::function<void()> chores_;
};
