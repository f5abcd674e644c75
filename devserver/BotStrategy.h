#pragma once

#include <optional>
#include <vector>

#include "devserver/SeatState.h"

namespace ludo::devserver {

// How a bot, and the server playing for a player whose time ran out, picks a token: one that captures,
// else one that reaches the finish, else the one furthest along.
class BotStrategy {
  public:
    // The token to move among `movable` for `chair` with `die`, or nothing when none may move.
    static std::optional<int> Choose(const Seats& seats, int chair, int die, const std::vector<int>& movable);
};

}  // namespace ludo::devserver
