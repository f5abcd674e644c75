#pragma once

#include <optional>
#include <string_view>

namespace ludo::devserver {

// The four ways a table is played, named on the wire by `TableConfig::limit`.
enum class GameMode { NoLimit, TurnLimit, TimeLimit, StrategyMode };

std::optional<GameMode> ParseGameMode(std::string_view name);
std::string_view GameModeName(GameMode mode);
// The modes that rank by score when a limit runs out; "NoLimit" ranks by the order of finishing.
bool IsScoreMode(GameMode mode);

}  // namespace ludo::devserver
