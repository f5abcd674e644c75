/*
 * Converts between the game modes and their names by exact, case-sensitive match; an unknown name
 * gives nothing, which CreateLaunch in GameServer reads as NoLimit.
 */
#include "devserver/GameMode.h"

namespace ludo::devserver {

std::optional<GameMode> ParseGameMode(std::string_view name) {
    if (name == "NoLimit") {
        return GameMode::NoLimit;
    }
    if (name == "TurnLimit") {
        return GameMode::TurnLimit;
    }
    if (name == "TimeLimit") {
        return GameMode::TimeLimit;
    }
    if (name == "StrategyMode") {
        return GameMode::StrategyMode;
    }
    return std::nullopt;
}

std::string_view GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::NoLimit:
            return "NoLimit";
        case GameMode::TurnLimit:
            return "TurnLimit";
        case GameMode::TimeLimit:
            return "TimeLimit";
        case GameMode::StrategyMode:
            return "StrategyMode";
    }
    // Reached only by a value outside the enum, since the switch covers its four.
    return "NoLimit";
}

bool IsScoreMode(GameMode mode) {
    return mode != GameMode::NoLimit;
}

}  // namespace ludo::devserver
