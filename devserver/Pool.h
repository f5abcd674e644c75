#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "devserver/Player.h"
#include "devserver/PoolTemplate.h"
#include "devserver/Table.h"

namespace ludo::devserver {

// The players waiting for a table of one template. A table is formed as soon as the pool holds as many
// players as the template has seats; the first player to wait `botWait` seconds gets a table with bots in
// the seats nobody took. Waiting players are pinged and dropped when they stop answering, or when they
// have waited past their kick time.
class Pool {
  public:
    // Makes a table for these players (oldest first); the seats they leave free are the bots'.
    using FormTable = std::function<void(const std::shared_ptr<const PoolTemplate>&,
                                         std::vector<std::shared_ptr<Player>> players)>;

    Pool(std::shared_ptr<const PoolTemplate> poolTemplate, TableServices services, double botWait,
         FormTable formTable);
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Answers "JoinTemplatePool" (again, for a player already waiting) and tells everybody the count.
    void Join(std::shared_ptr<Player> player);
    // Takes a player out; with `tell`, he hears "UnJoinTemplatePool".
    bool Leave(const Player& player, bool tell);
    void Heard(const Player& player);
    bool Contains(std::string_view playerId) const;
    std::size_t Waiting() const { return waiting_.size(); }

  private:
    struct Entry {
        std::shared_ptr<Player> player;
        double joinedAt = 0;
        double lastHeard = 0;
        std::int64_t joinedMillis = 0;
        std::int64_t kickedMillis = 0;
    };

    RequestResponseModel::Response Message(const std::string& action, const Entry& entry) const;
    void SendCounts();
    void FormFull();
    void Take(std::size_t count);
    void ScheduleFill();
    void Fill();
    void ScheduleSweep();
    void Sweep();
    double KickAfter() const;

    std::shared_ptr<const PoolTemplate> template_;
    TableServices services_;
    double botWait_;
    FormTable formTable_;
    std::deque<Entry> waiting_;
    TimerQueue::Id fillTimer_ = 0;
    TimerQueue::Id sweepTimer_ = 0;
};

}  // namespace ludo::devserver
