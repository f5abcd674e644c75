/*
 * Keeps one template's queue of waiting players and turns its front into tables. Join adds a
 * player at the back, hands full groups to formTable_ through Take, then sets two timers: one
 * gives the longest-waiting players a table even with seats free, the other pings the queue and
 * drops silent or overdue players. waiting_ stays in joining order, so its front is the next to
 * fill. A timer id of 0 means that no timer is set.
 */
#include "devserver/Pool.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace ludo::devserver {

using RR = RequestResponseModel;

Pool::Pool(std::shared_ptr<const PoolTemplate> poolTemplate, TableServices services, double botWait,
           FormTable formTable)
    : template_(std::move(poolTemplate)),
      services_(services),
      botWait_(botWait),
      formTable_(std::move(formTable)) {}

Pool::~Pool() {
    // Both callbacks capture this, so a timer left running would call into a destroyed pool.
    services_.timers.Cancel(fillTimer_);
    services_.timers.Cancel(sweepTimer_);
}

double Pool::KickAfter() const {
    return botWait_ + services_.timing.poolGrace;
}

void Pool::Join(std::shared_ptr<Player> player) {
    auto known = std::find_if(waiting_.begin(), waiting_.end(),
                              [&](const Entry& e) { return e.player->playerId == player->playerId; });
    double now = services_.clock.Now();
    if (known == waiting_.end()) {
        Entry entry;
        entry.player = std::move(player);
        entry.joinedAt = now;
        entry.lastHeard = now;
        // Two clocks: joinedAt runs at the server's speed, the Millis are real time. A 40-second
        // limit on a server at speed 4 ends 10,000 ms after joinedMillis.
        entry.joinedMillis = Outbox::UnixMillis();
        // The kick time is a moment of real time, for the client's wait timer.
        entry.kickedMillis =
            entry.joinedMillis + static_cast<std::int64_t>(KickAfter() * 1000 / services_.clock.Speed());
        waiting_.push_back(std::move(entry));
        // push_back on a deque invalidates iterators, so known is fetched anew.
        known = waiting_.end() - 1;
        if (services_.logEvents) {
            ludo::Log::Info("[pool " + template_->templateId + "] " + known->player->playerName +
                            " joined, " + std::to_string(waiting_.size()) + " waiting");
        }
    }
    // A repeated join refreshes only this; joinedAt stays, so joining again neither moves the
    // player back nor extends his kick time.
    known->lastHeard = now;
    // Built before FormFull, so the player who completes a table of four still reads a count of 4.
    RR::Response joined = Message("JoinTemplatePool", *known);
    services_.outbox.ToPlayer(*known->player, joined);
    FormFull();
    SendCounts();
    ScheduleFill();
    ScheduleSweep();
}

bool Pool::Leave(const Player& player, bool tell) {
    auto known = std::find_if(waiting_.begin(), waiting_.end(),
                              [&](const Entry& e) { return e.player->playerId == player.playerId; });
    if (known == waiting_.end()) {
        return false;
    }
    // Copied out because the reply needs the entry after erase; its count no longer includes him.
    Entry entry = *known;
    waiting_.erase(known);
    if (tell) {
        RR::Response left = Message("UnJoinTemplatePool", entry);
        services_.outbox.ToPlayer(*entry.player, left);
    }
    SendCounts();
    if (waiting_.empty()) {
        services_.timers.Cancel(fillTimer_);
        services_.timers.Cancel(sweepTimer_);
        fillTimer_ = 0;
        sweepTimer_ = 0;
    }
    return true;
}

void Pool::Heard(const Player& player) {
    for (Entry& entry : waiting_) {
        if (entry.player->playerId == player.playerId) {
            entry.lastHeard = services_.clock.Now();
        }
    }
}

bool Pool::Contains(std::string_view playerId) const {
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Entry& e) { return e.player->playerId == playerId; });
}

RequestResponseModel::Response Pool::Message(const std::string& action, const Entry& entry) const {
    RR::Response message;
    message.errorCode = 0;
    message.success = true;
    message.action = action;
    auto& packet = *message.responsePacket;
    packet.templateId = template_->templateId;
    packet.poolPlayerCount = static_cast<std::int32_t>(waiting_.size());
    packet.template_->playerCount = template_->playerCount;
    packet.template_->betAmount = template_->betAmount;
    packet.template_->feeAmount = template_->feeAmount;
    packet.template_->joinedTimeStamp = entry.joinedMillis;
    packet.template_->kickedTimeStamp = entry.kickedMillis;
    return message;
}

void Pool::SendCounts() {
    for (const Entry& entry : waiting_) {
        RR::Response count = Message("PoolCountUpdate", entry);
        services_.outbox.ToPlayer(*entry.player, count);
    }
}

void Pool::FormFull() {
    while (waiting_.size() >= static_cast<std::size_t>(template_->playerCount)) {
        Take(static_cast<std::size_t>(template_->playerCount));
    }
}

void Pool::Take(std::size_t count) {
    // Players leave the queue before formTable_ runs, so the callback already finds them gone from
    // the pool. With fewer than count waiting, all of them go.
    std::vector<std::shared_ptr<Player>> players;
    while (players.size() < count && !waiting_.empty()) {
        players.push_back(waiting_.front().player);
        waiting_.pop_front();
    }
    if (!players.empty()) {
        formTable_(template_, std::move(players));
    }
}

void Pool::ScheduleFill() {
    // Aimed afresh, since Take may have removed the front player whose deadline the old timer
    // held.
    services_.timers.Cancel(fillTimer_);
    fillTimer_ = 0;
    if (waiting_.empty()) {
        return;
    }
    fillTimer_ = services_.timers.At(waiting_.front().joinedAt + botWait_, [this] {
        fillTimer_ = 0;
        Fill();
    });
}

void Pool::Fill() {
    Take(static_cast<std::size_t>(template_->playerCount));
    SendCounts();
    ScheduleFill();
}

void Pool::ScheduleSweep() {
    // A running sweep is left alone; restarting it at each join would let steady arrivals put it
    // off indefinitely.
    if (sweepTimer_ != 0 || waiting_.empty()) {
        return;
    }
    sweepTimer_ = services_.timers.At(services_.clock.Now() + services_.timing.pingInterval, [this] {
        // Cleared first, or ScheduleSweep at the end of Sweep would take this spent timer for a
        // running one and the pings would stop.
        sweepTimer_ = 0;
        Sweep();
    });
}

void Pool::Sweep() {
    double now = services_.clock.Now();
    // Collected first because Leave erases from waiting_, which would invalidate the loop's
    // iterators.
    std::vector<Entry> gone;
    for (const Entry& entry : waiting_) {
        if (now - entry.lastHeard > services_.timing.pongTimeout || now >= entry.joinedAt + KickAfter()) {
            gone.push_back(entry);
        }
    }
    for (const Entry& entry : gone) {
        if (services_.logEvents) {
            ludo::Log::Info("[pool " + template_->templateId + "] dropped " + entry.player->playerName);
        }
        Leave(*entry.player, true);
    }
    for (const Entry& entry : waiting_) {
        RR::Response ping = Message("Ping", entry);
        services_.outbox.ToPlayer(*entry.player, ping);
    }
    ScheduleSweep();
}

}  // namespace ludo::devserver
