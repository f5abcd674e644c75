#include "devserver/Cashier.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "devserver/Outbox.h"
#include "platform/Log.h"

namespace ludo::devserver {
namespace {

std::string Place(int place) {
    const int last = place % 10;
    const bool teen = place % 100 >= 11 && place % 100 <= 13;
    const char* suffix = teen || last > 3 || last == 0 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
    return std::to_string(place) + suffix;
}

}  // namespace

std::int64_t Cashier::Paise(double rupees) {
    return std::llround(rupees * 100);
}

std::string Cashier::Rupees(std::int64_t paise) {
    char text[48];
    std::snprintf(text, sizeof text, "%s\u20b9%lld.%02lld", paise < 0 ? "-" : "",
                  static_cast<long long>(std::llabs(paise) / 100),
                  static_cast<long long>(std::llabs(paise) % 100));
    return text;
}

std::int64_t Cashier::EntryOf(const PoolTemplate& poolTemplate) {
    return Paise(poolTemplate.betAmount) + Paise(poolTemplate.feeAmount);
}

bool Cashier::CanPay(const Player& player, const PoolTemplate& poolTemplate) {
    auto account = accounts_.Find(player.playerId);
    return account && account->balance >= EntryOf(poolTemplate);
}

std::vector<std::shared_ptr<Player>> Cashier::TakeEntries(
    const std::string& tableId, const PoolTemplate& poolTemplate,
    const std::vector<std::shared_ptr<Player>>& players) {
    std::vector<std::shared_ptr<Player>> unpaid;
    const std::string text = "Entry at table " + tableId + " (" + poolTemplate.templateId +
                             "): " + Rupees(Paise(poolTemplate.betAmount)) + " bet + " +
                             Rupees(Paise(poolTemplate.feeAmount)) + " fee";
    for (const auto& player : players) {
        if (player->bot) {
            continue;
        }
        const auto debit = accounts_.TakeEntry(player->playerId, tableId, EntryOf(poolTemplate), text,
                                               Outbox::UnixMillis(), registry_ ? registry_->Tag() : "");
        if (debit != AccountStore::Debit::Taken) {
            unpaid.push_back(player);
        }
    }
    return unpaid;
}

void Cashier::PayPrizes(const TableResult& table) {
    for (const auto& player : table.chairs) {
        if (!player || player->bot) {
            continue;
        }
        std::int64_t prize = 0;
        std::string text;
        for (const auto& line : table.winners) {
            if (line->playerId == player->playerId) {
                prize = Paise(line->winningAmount);
                text = "Prize at table " + table.tableId + ": " + Place(line->winningPosition) + " place";
            }
        }
        // Every entry of the table is closed at its result, a player who won nothing included.
        if (!accounts_.SettleEntry(player->playerId, table.tableId, prize, text, Outbox::UnixMillis())) {
            Log::Error("the result of table " + table.tableId + " could not be booked for " +
                       player->playerId + "; its entry stays open and is given back at the next start");
        }
    }
}

int Cashier::RefundUnfinished(bool ownToo) {
    std::map<std::string, std::vector<AccountStore::OpenEntry>> byOwner;
    for (auto& entry : accounts_.OpenEntries()) {
        byOwner[entry.owner].push_back(std::move(entry));
    }
    int refunded = 0;
    for (const auto& [owner, entries] : byOwner) {
        const bool own = registry_ == nullptr || owner.empty() || owner == registry_->Tag();
        if (own) {
            refunded += ownToo ? Refund(entries) : 0;
        } else {
            // Under the gone server's lock, so that no server starting now takes its tag meanwhile.
            registry_->WhileGone(owner, [&] { refunded += Refund(entries); });
        }
    }
    if (refunded > 0) {
        Log::Info("gave back " + std::to_string(refunded) + " entries of tables that ended without a result");
    }
    return refunded;
}

int Cashier::Refund(const std::vector<AccountStore::OpenEntry>& entries) {
    int refunded = 0;
    for (const auto& entry : entries) {
        const std::string text = "Refund: table " + entry.tableId + " ended without a result";
        if (accounts_.RefundEntry(entry, text, Outbox::UnixMillis())) {
            ++refunded;
        }
    }
    return refunded;
}

}  // namespace ludo::devserver
