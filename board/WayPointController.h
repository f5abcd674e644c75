#pragma once

#include <vector>

#include "board/Waypoint.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"

// The board's square layer, the parent of every square. A token that becomes tappable is lifted into it
// for a moment to be drawn in front of the others. Its points button shows the tokens' scores on the
// squares, and hides them again on the next tap.
class WayPointController : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Button> Points_Btn;
    std::vector<ludo::Handle<Waypoint>> waypoints;
    bool isScore = true;

    void Awake() override;

    // Clears the score badges of every square and, when isScore is set, shows them afresh; then flips
    // isScore for the next tap.
    void ShowPoints();
};
