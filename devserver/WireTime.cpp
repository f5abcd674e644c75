/*
 * Turns template times into the real seconds that a server running at speed_ keeps to and sends.
 */
#include "devserver/WireTime.h"

#include <algorithm>
#include <cmath>

#include "devserver/GameMode.h"

namespace ludo::devserver {

int WireTime::TurnTime(int templateSeconds) const {
    const int faster = static_cast<int>(std::lround(templateSeconds / speed_));
    // At speed 20, 30 s gives 1.5, rounded to 2 and raised to 3; a 2 s template stays at 2, and 0
    // becomes 1.
    return std::min(std::max(templateSeconds, 1), std::max(kShortestTurn, faster));
}

PoolTemplate WireTime::Shown(const PoolTemplate& poolTemplate) const {
    PoolTemplate shown = poolTemplate;
    shown.turnTime = TurnTime(poolTemplate.turnTime);
    if (ParseGameMode(poolTemplate.limit) == GameMode::TimeLimit) {
        shown.limitValue = static_cast<float>(Real(poolTemplate.limitValue));
    }
    return shown;
}

}  // namespace ludo::devserver
