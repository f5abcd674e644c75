#pragma once

#include "platform/engine/Behaviour.h"

// Plays the local seat by itself, for runs without a person: it taps only what a person is shown as a
// choice. When the seat's dice is shown for its roll it taps the dice; when tokens are lit for its move
// it taps the first lit one; each after a pause like a player's, and always through the same buttons a
// pointer uses, so the board sends what a player's tap would.
class AutoPlayer : public ludo::Behaviour {
  public:
    static constexpr double kPause = 0.3;

    void Update() override;

  private:
    // The game time at which the current chance to act was first seen; negative while there is none.
    double seenAt_ = -1;
};
