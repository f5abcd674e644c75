#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/Player.h"
#include "devserver/PoolTemplate.h"
#include "devserver/ServerRegistry.h"
#include "devserver/TableResult.h"

namespace ludo::devserver {

// The money of the tables: it takes each user's entry (bet plus fee) when his table opens, pays the
// prizes of the final standing at the result, and gives back the entries of tables that never reached a
// result because their server stopped under them. Every debit and credit is one transaction of the
// store with its line of history, and an entry moves from open to settled or refunded only once, so
// that of two servers that try, one books it. Bots have no wallet.
//
// Among servers that share the store (a registry), an entry belongs to the server whose table took it:
// a server gives back its own entries of an earlier run when it starts, and those of a server that is
// gone whenever it sweeps, under the gone server's lock.
class Cashier {
  public:
    // Without a registry every open entry is this server's own.
    Cashier(AccountStore& accounts, const ServerRegistry* registry)
        : accounts_(accounts), registry_(registry) {}

    // Rupees to whole paise, to the nearest paisa.
    static std::int64_t Paise(double rupees);
    // "₹10.50".
    static std::string Rupees(std::int64_t paise);
    static std::int64_t EntryOf(const PoolTemplate& poolTemplate);

    bool CanPay(const Player& player, const PoolTemplate& poolTemplate);
    // Takes the entry of every user among `players`; the answer is those whose entry could not be taken.
    std::vector<std::shared_ptr<Player>> TakeEntries(const std::string& tableId,
                                                     const PoolTemplate& poolTemplate,
                                                     const std::vector<std::shared_ptr<Player>>& players);
    void PayPrizes(const TableResult& table);
    // Gives back the entries of gone servers' tables, and with `ownToo` this server's own (of its earlier
    // run: at the start, before it opens a table). The number of entries given back.
    int RefundUnfinished(bool ownToo);

  private:
    int Refund(const std::vector<AccountStore::OpenEntry>& entries);

    AccountStore& accounts_;
    const ServerRegistry* registry_;
};

}  // namespace ludo::devserver
