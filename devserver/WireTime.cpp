#include "devserver/WireTime.h"

#include <algorithm>
#include <cmath>

#include "devserver/GameMode.h"

namespace ludo::devserver {

int WireTime::TurnTime(int templateSeconds) const {
    return std::max(1, static_cast<int>(std::lround(templateSeconds / speed_)));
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
