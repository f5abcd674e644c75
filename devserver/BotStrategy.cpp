#include "devserver/BotStrategy.h"

#include "devserver/GameRules.h"

namespace ludo::devserver {

std::optional<int> BotStrategy::Choose(const Seats& seats, int chair, int die,
                                       const std::vector<int>& movable) {
    if (movable.empty() || !BoardTopology::IsValidSeat(chair)) {
        return std::nullopt;
    }
    const SeatState& seat = seats[chair];
    for (int token : movable) {
        std::optional<int> to = GameRules::Destination(seat.positions[token], die);
        if (to && !GameRules::Captures(seats, chair, *to).empty()) {
            return token;
        }
    }
    for (int token : movable) {
        if (GameRules::Destination(seat.positions[token], die) == BoardTopology::kFinish) {
            return token;
        }
    }
    int best = movable.front();
    for (int token : movable) {
        if (seat.positions[token] > seat.positions[best]) {
            best = token;
        }
    }
    return best;
}

}  // namespace ludo::devserver
