/*
 * Wires the points button to a toggle that walks the squares; clearing first keeps
 * ShowScore(true), which only adds badges, from doubling them.
 */
#include "board/WayPointController.h"

void WayPointController::Awake() {
    if (ludo::Button* button = Points_Btn.Get()) {
        button->AddListener(this, [this] { ShowPoints(); });
    }
}

void WayPointController::ShowPoints() {
    for (const auto& handle : waypoints) {
        if (Waypoint* square = handle.Get()) {
            square->ShowScore(false);
            if (isScore) {
                square->ShowScore(true);
            }
        }
    }
    isScore = !isScore;
}
