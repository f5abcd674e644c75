#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/codec/JsonRecordInfo.h"

namespace ludo::devserver {

// One pool template of the server's settings file: the kind of table that players queue for. The
// member names are those of the table's rules on the wire (`TableConfig`), plus the template's id.
struct PoolTemplate {
    std::string templateId;
    // "NoLimit", "TurnLimit", "TimeLimit" or "StrategyMode".
    std::string limit;
    std::int32_t playerCount = 0;
    double betAmount = 0;
    double feeAmount = 0;
    std::int32_t totalNumberOfWinners = 0;
    std::vector<float> everyWinnerWinningPercentage;
    // Rounds ("TurnLimit", "StrategyMode") or seconds ("TimeLimit").
    float limitValue = 0;
    // Seconds per turn step.
    std::int32_t turnTime = 0;

    static const JsonRecordInfo& JsonInfo();
};

}  // namespace ludo::devserver
