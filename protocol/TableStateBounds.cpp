/*
 * Clamps or blanks the out-of-range numbers of a table state in place, so what reads it later
 * meets values inside fixed limits. Bound walks from the packet down to the table, its timers,
 * config, chairs and winners, skipping records that are absent. Quantities go through Keep, which
 * moves them to the nearest end, while dice and chair numbers go through KeepOrNone, which swaps
 * them for a "none" value. Both report a change in debug mode before overwriting the value.
 */
#include "protocol/TableStateBounds.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "app/GameManager.h"

namespace {

using Model = RequestResponseModel;

template <class Number>
std::string Text(Number value) {
    // Floating values use %g because std::to_string would write them in fixed notation: 1e18 comes
    // out as "1e+18" instead of nineteen digits and six decimals.
    if constexpr (std::is_floating_point_v<Number>) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    } else {
        return std::to_string(value);
    }
}

template <class Number>
void Report(const char* what, Number lo, Number hi, Number kept, Number value) {
    if (GameManager::Debugging()) {
        GameManager::DebugLog(std::string("A ") + what + " outside " + Text(lo) + " to " + Text(hi) +
                              " was read as " + Text(kept) + ": " + Text(value));
    }
}

// A quantity: kept within lo..hi at the nearest end; a number that is none at all counts as 0.
template <class Number>
void Keep(Number& value, Number lo, Number hi, const char* what) {
    // Lo, hi and value must deduce to one Number type, hence the 0, 0.0f and 0.0 literals at the
    // callers.
    Number kept = value;
    if constexpr (std::is_floating_point_v<Number>) {
        // NaN must be caught here, since both comparisons of the clamp are false for it and it
        // would pass through. Infinity also becomes 0, not the upper end.
        if (!std::isfinite(kept)) {
            kept = 0;
        }
    }
    kept = kept < lo ? lo : (kept > hi ? hi : kept);
    if (kept != value) {
        Report(what, lo, hi, kept, value);
        value = kept;
    }
}

// A value that names one of a few things (a dice face, a chair): outside lo..hi it names none of them.
void KeepOrNone(std::int32_t& value, std::int32_t lo, std::int32_t hi, std::int32_t none, const char* what) {
    // A dice value of 7 becomes 0, not 6, because the nearest face would show a roll that never
    // happened.
    if (value < lo || value > hi) {
        Report(what, lo, hi, none, value);
        value = none;
    }
}

void KeepAmount(double& amount, const char* what) {
    Keep(amount, 0.0, TableStateBounds::kMaxAmount, what);
}

void KeepChairIndex(std::int32_t& index, const char* what) {
    // Here -1 is both the lower limit and the "none" value, so -1 passes unreported and 4 becomes
    // -1.
    KeepOrNone(index, -1, 3, -1, what);
}

}  // namespace

void TableStateBounds::Bound(Model::Response& state) {
    Model::TableDetailResponse* packet = state.responsePacket.get();
    if (packet == nullptr) {
        return;
    }
    Keep(packet->poolPlayerCount, 0, std::numeric_limits<std::int32_t>::max(), "pool count");
    KeepChairIndex(packet->whoLeftGameChairId, "leaving chair");
    // Checked before the table and apart from it, so the pool's amounts are bounded even when the
    // packet has no table.
    BoundTemplate(packet->template_.get());
    if (packet->tournamentDetail) {
        KeepAmount(packet->tournamentDetail->calculatedPoolPrize, "tournament prize");
    }
    if (packet->tableModel) {
        BoundTable(*packet->tableModel);
    }
}

void TableStateBounds::BoundTable(Model::TableModel& table) {
    // 0 is no roll yet.
    KeepOrNone(table.diceNumber, 0, 6, 0, "dice value");
    Keep(table.roundCompleted, 0.0f, kMaxLimit, "round count");
    Keep(table.completedTimeInSeconds, 0.0f, kMaxLimit, "played time");
    KeepAmount(table.gamePoolPrize, "prize pool");
    KeepChairIndex(table.firstToActChairId, "first mover's chair");
    KeepChairIndex(table.lastToActChairId, "last mover's chair");
    BoundTimer(table.customTimer.get(), "table timer");
    BoundTimer(table.tableTurnTimer.get(), "turn timer");
    BoundConfig(table.tableConfig.get());
    for (const auto& chair : table.chairs) {
        if (chair) {
            Keep(chair->autoPlayCount, 0, kMaxAutoPlayCount, "count of auto-played turns");
        }
    }
    for (const auto& winner : table.winnerPlayerList) {
        if (winner) {
            KeepAmount(winner->winningAmount, "winning amount");
        }
    }
}

void TableStateBounds::BoundTimer(Model::CustomTimer* timer, const char* name) {
    if (timer == nullptr) {
        return;
    }
    // The temporary string lives until the end of the full expression, so its c_str() stays valid
    // throughout the call.
    Keep(timer->counter, 0, kMaxSeconds, (std::string(name) + " counter").c_str());
    Keep(timer->countDown, 0, kMaxSeconds, (std::string(name) + " count-down").c_str());
}

void TableStateBounds::BoundConfig(Model::TableConfig* config) {
    if (config == nullptr) {
        return;
    }
    Keep(config->turnTime, 0, kMaxSeconds, "turn time");
    Keep(config->limitValue, 0.0f, kMaxLimit, "mode limit");
    KeepAmount(config->betAmount, "bet");
    KeepAmount(config->feeAmount, "fee");
    // Taken by reference so that the bounded share is written back into the list.
    for (float& share : config->everyWinnerWinningPercentage) {
        Keep(share, 0.0f, 100.0f, "winner's percentage");
    }
}

void TableStateBounds::BoundTemplate(Model::Template* pool) {
    if (pool != nullptr) {
        KeepAmount(pool->betAmount, "pool bet");
        KeepAmount(pool->feeAmount, "pool fee");
    }
}
