#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/SqliteDatabase.h"

namespace ludo::devserver {

// The reference server's users and their money, in one SQLite file: the account of each name, its
// settings and balance, every debit and credit as a line of history written in the same transaction,
// the entries of the tables that have not reached their result, and the payments that add cash.
// Amounts are whole paise, so that no rounding ever creates or loses money. Used from one thread; several
// server processes may share the file (write-ahead log, a busy time-out, every change one transaction).
class AccountStore {
  public:
    struct Account {
        // The account's number: its user name ("player7") and its dev mobile number come from it.
        std::int64_t number = 0;
        std::string playerId;
        std::string name;
        bool sound = true;
        bool vibration = true;
        bool music = true;
        std::int64_t balance = 0;
        // Unix milliseconds at which the user's access token was issued; 0 before the first.
        std::int64_t tokenIssuedAt = 0;
    };

    struct HistoryLine {
        // Unix milliseconds.
        std::int64_t at = 0;
        // "welcome", "entry", "prize", "refund" or "deposit".
        std::string kind;
        // Paise, below 0 for a debit; the balance after it.
        std::int64_t amount = 0;
        std::int64_t balance = 0;
        std::string tableId;
        std::string text;
    };

    struct OpenEntry {
        std::string tableId;
        std::string playerId;
        std::int64_t amount = 0;
        // The tag of the server whose table it is; empty for an entry of a store before servers had tags.
        std::string owner;
    };

    enum class Debit { Taken, TooLow, Failed };
    enum class Payment { Paid, AlreadyPaid, Unknown, Failed };

    // What a new account starts with: ₹500.00, as a "welcome" line of its history.
    static constexpr std::int64_t kWelcomeCredit = 50000;

    // Opens (or makes) the store in `file`; an empty path keeps it in memory for the object's life.
    // Null with the reason in `error` when the file cannot be used.
    static std::unique_ptr<AccountStore> Open(const std::filesystem::path& file, std::string& error);

    // The account of `name` (ASCII letter case aside), made with the welcome credit when there is none;
    // `newId` draws a player id for a new one. Nothing when the store fails.
    std::optional<Account> SignIn(std::string_view name, const std::function<std::string()>& newId,
                                  std::int64_t now);
    std::optional<Account> Find(std::string_view playerId);
    std::optional<Account> FindByNumber(std::int64_t number);
    // Moves the user's token from the one issued at `previous` to one issued at `issued`; the answer is
    // the token's issue time after it: `issued`, or the one another server issued first, or 0 when the
    // store fails.
    std::int64_t IssueToken(std::string_view playerId, std::int64_t previous, std::int64_t issued);
    bool SaveSettings(std::string_view playerId, bool sound, bool vibration, bool music);

    // Debits a table's entry and keeps it open until SettleEntry or RefundEntry; `owner` is the tag of
    // the server whose table it is.
    Debit TakeEntry(std::string_view playerId, std::string_view tableId, std::int64_t amount,
                    std::string_view text, std::int64_t now, std::string_view owner = {});
    // Whether the player paid an entry at the table, whatever became of it.
    bool HasEntry(std::string_view tableId, std::string_view playerId);

    // Where a player's pool seat or table is, among servers sharing the store: the server of `server`'s
    // tag takes him when he is nowhere or at a server that `alive` says is gone; the answer is the tag
    // of his server after it (empty when the store fails).
    std::string ClaimHome(std::string_view playerId, std::string_view server,
                          const std::function<bool(const std::string&)>& alive);
    std::optional<std::string> HomeOf(std::string_view playerId);
    // He is no longer at `server` (nothing changes when he is elsewhere).
    void LeaveHome(std::string_view playerId, std::string_view server);
    // Closes an open entry at the table's result, crediting `prize` (0 for none) with its line.
    bool SettleEntry(std::string_view playerId, std::string_view tableId, std::int64_t prize,
                     std::string_view text, std::int64_t now);
    // The entries of tables that never reached their result (the server stopped under them).
    std::vector<OpenEntry> OpenEntries();
    // Gives an open entry back; false when it was not open (any more).
    bool RefundEntry(const OpenEntry& entry, std::string_view text, std::int64_t now);
    // The newest lines first.
    std::vector<HistoryLine> History(std::string_view playerId, int limit);

    // A payment of `amount` that `Pay` completes.
    bool OpenPayment(std::string_view playerId, std::string_view reference, std::int64_t amount,
                     std::int64_t now);
    // "pending" or "paid" for the player's own payment; nothing for anybody else's or an unknown one.
    std::optional<std::string> PaymentState(std::string_view playerId, std::string_view reference);
    // Credits a pending payment once, with its line.
    Payment Pay(std::string_view reference, std::int64_t now);

  private:
    explicit AccountStore(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
    bool Upgrade(std::string& error);
    std::optional<Account> ReadAccount(SqliteStatement& query);
    // Adds `amount` (may be negative) to a balance and writes the line; inside a transaction.
    bool Book(std::string_view playerId, std::string_view kind, std::int64_t amount, std::string_view tableId,
              std::string_view text, std::int64_t now);

    std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace ludo::devserver
