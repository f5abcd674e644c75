#pragma once

#include "board/Chair.h"
#include "platform/engine/ViewObject.h"

// The view tree of one seat panel, every view named after the Chair field that holds it: the avatar
// with its frame and timer ring, the name, the score, the three lives, the knocked-out stamp, the
// marker of the local player's own seat, the turn indicators, the first or last mover tab and the
// seat's dice. The local player's seat also gets the big dice and the big timer bar below the board.
class SeatViewsBuilder {
  public:
    static Chair& Build(ludo::ViewObject& seat, int index, bool withMainDice);

    // The dice's clips: "Roll" (faces tumbling, while "Value" is 0) and a landing on each face 1 to 6.
    static void AddDiceClips(ludo::AnimationController& animation, ludo::Image& face);
};
