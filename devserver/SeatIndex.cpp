/*
 * Keeps two maps in step under one lock: token to seat for lookups, and player to token so that a
 * seat can be dropped by player id alone.
 */
#include "devserver/SeatIndex.h"

#include <mutex>
#include <utility>

namespace ludo::devserver {

void SeatIndex::Put(const std::string& playerId, const std::string& token, Seat seat) {
    std::unique_lock guard(lock_);
    // Comes first because the new seat may carry the same token; removing afterwards would erase
    // the fresh entry.
    RemoveLocked(playerId);
    byToken_[token] = std::move(seat);
    tokenOf_[playerId] = token;
}

void SeatIndex::Remove(const std::string& playerId) {
    std::unique_lock guard(lock_);
    RemoveLocked(playerId);
}

void SeatIndex::RemoveLocked(const std::string& playerId) {
    auto token = tokenOf_.find(playerId);
    if (token == tokenOf_.end()) {
        return;
    }
    byToken_.erase(token->second);
    tokenOf_.erase(token);
}

std::optional<SeatIndex::Seat> SeatIndex::Find(std::string_view token, double realNow,
                                               std::int64_t unixNow) const {
    std::shared_lock guard(lock_);
    auto found = byToken_.find(std::string(token));
    // Both limits are exclusive: at expiresAt itself the seat is already withheld.
    if (found == byToken_.end() || realNow >= found->second.expiresAt ||
        unixNow >= found->second.expiresAtUnixMs) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace ludo::devserver
