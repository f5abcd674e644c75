#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devserver/AccountStore.h"
#include "devserver/Player.h"
#include "devserver/PoolTemplate.h"
#include "devserver/TableResult.h"

namespace ludo::devserver {

// The money of the tables: it takes each user's entry (bet plus fee) when his table opens, pays the
// prizes of the final standing at the result, and gives back, when the server starts, the entries of
// tables that never reached a result because the server stopped under them. Every debit and credit is
// one transaction of the store with its line of history. Bots have no wallet.
class Cashier {
  public:
    explicit Cashier(AccountStore& accounts) : accounts_(accounts) {}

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
    // The number of entries given back.
    int RefundUnfinished();

  private:
    AccountStore& accounts_;
};

}  // namespace ludo::devserver
