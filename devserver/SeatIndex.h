#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "devserver/Player.h"

namespace ludo::devserver {

class TableLoop;

// Who sits at which of this server's open tables, found by the access token his requests carry, so
// that the broker's thread can hand a seated player's requests straight to his table's game loop. The
// game server writes it on its own loop whenever a seat is taken or left, a table finishes or a token
// is issued; any thread reads it under a shared lock. It only ever answers for certain: a token it does
// not hold, or holds but has expired, is for the server's loop to judge.
class SeatIndex {
  public:
    struct Seat {
        // Handed on to the table's step, which runs on the table's loop; nothing of him is read off the
        // server's loop but what is copied here.
        std::shared_ptr<Player> player;
        std::string tableId;
        TableLoop* loop = nullptr;
        // The token's validity as the user directory judges it: real seconds of the server's clock and
        // Unix milliseconds of the store's, both before the moment it is refused.
        double expiresAt = 0;
        std::int64_t expiresAtUnixMs = 0;
    };

    // The server's loop: `token` is the player's access token now; an earlier one of his goes.
    void Put(const std::string& playerId, const std::string& token, Seat seat);
    // The server's loop: he has no open table here any more.
    void Remove(const std::string& playerId);
    // Any thread: the seat of the holder of `token`, while the token is valid at both times.
    std::optional<Seat> Find(std::string_view token, double realNow, std::int64_t unixNow) const;

  private:
    void RemoveLocked(const std::string& playerId);

    mutable std::shared_mutex lock_;
    std::unordered_map<std::string, Seat> byToken_;
    std::unordered_map<std::string, std::string> tokenOf_;  // player id -> his token in byToken_
};

}  // namespace ludo::devserver
