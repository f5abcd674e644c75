/*
 * Keeps accounts, balances, table entries, payments and the players' home servers in one SQLite
 * store. Balances change through Book, which also writes the history line; its callers run it in
 * one transaction with the change of state it belongs to, so that both are kept or neither. An
 * entry leaves 'open' and a payment leaves 'pending' only once, which keeps a prize, refund or
 * deposit from being booked twice. Several servers may share the store, so the conditions for a
 * change are part of the SQL statement or checked in the same transaction.
 */
#include "devserver/AccountStore.h"

namespace ludo::devserver {
namespace {

// Version 1 of the store, which version 2 extends (kVersion2). Balances may not go below zero, whatever
// a caller asks.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    number INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    sound INTEGER NOT NULL DEFAULT 1,
    vibration INTEGER NOT NULL DEFAULT 1,
    music INTEGER NOT NULL DEFAULT 1,
    balance INTEGER NOT NULL DEFAULT 0 CHECK (balance >= 0),
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS history (
    id INTEGER PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES users (player_id),
    at INTEGER NOT NULL,
    kind TEXT NOT NULL,
    amount INTEGER NOT NULL,
    balance INTEGER NOT NULL,
    table_id TEXT NOT NULL DEFAULT '',
    text TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS history_of_player ON history (player_id, id);
CREATE TABLE IF NOT EXISTS entries (
    table_id TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES users (player_id),
    amount INTEGER NOT NULL,
    state TEXT NOT NULL,
    PRIMARY KEY (table_id, player_id)
);
CREATE INDEX IF NOT EXISTS open_entries ON entries (state) WHERE state = 'open';
CREATE TABLE IF NOT EXISTS payments (
    reference TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES users (player_id),
    amount INTEGER NOT NULL CHECK (amount > 0),
    state TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql";

// Version 2: the servers that share the store. A user's access token was issued at token_issued_at (Unix
// milliseconds; the credentials are derived from it, never kept), an open entry belongs to the server
// (its tag) whose table took it, and a player's pool seat or table is at the server of his presence.
constexpr std::string_view kVersion2 = R"sql(
ALTER TABLE users ADD COLUMN token_issued_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE entries ADD COLUMN owner TEXT NOT NULL DEFAULT '';
CREATE TABLE IF NOT EXISTS presence (
    player_id TEXT PRIMARY KEY REFERENCES users (player_id),
    server TEXT NOT NULL
);
PRAGMA user_version = 2;
)sql";

// ReadAccount reads these columns by position, so the order here and the indexes there must change
// together. token_issued_at exists only from version 2 on, so the text works only after Upgrade.
// The space at the end lets a WHERE clause be appended.
constexpr std::string_view kAccountColumns =
    "SELECT number, player_id, name, sound, vibration, music, balance, token_issued_at FROM users ";

}  // namespace

std::unique_ptr<AccountStore> AccountStore::Open(const std::filesystem::path& file, std::string& error) {
    auto db = SqliteDatabase::Open(file, error);
    if (!db) {
        return nullptr;
    }
    // Runs at every opening; IF NOT EXISTS leaves the tables of an existing store as they are.
    if (!db->Script(kSchema, error)) {
        error = "cannot set up the tables of the data store: " + error;
        return nullptr;
    }
    std::unique_ptr<AccountStore> store(new AccountStore(std::move(db)));
    if (!store->Upgrade(error)) {
        error = "cannot bring the data store to version 2: " + error;
        return nullptr;
    }
    return store;
}

bool AccountStore::Upgrade(std::string& error) {
    // In a transaction of its own, so that of two servers opening the store at once only one upgrades.
    return db_->Transaction([&] {
        // A new file reports version 0, so a fresh store goes through the version 2 script as
        // well, right after its version 1 tables are made. Running that script twice would fail,
        // since ALTER TABLE cannot add a column that is already there; the check for 2 prevents
        // it.
        SqliteStatement version = db_->Prepare("PRAGMA user_version");
        if (!version.Next()) {
            error = "no version";
            return false;
        }
        return version.Int(0) >= 2 || db_->Script(kVersion2, error);
    });
}

std::optional<AccountStore::Account> AccountStore::ReadAccount(SqliteStatement& query) {
    // No row and a failed query both give an empty result. A caller that has to tell them apart
    // asks the statement's Failed afterwards, as SignIn does.
    if (!query.Next()) {
        return std::nullopt;
    }
    Account account;
    account.number = query.Int(0);
    account.playerId = query.Text(1);
    account.name = query.Text(2);
    account.sound = query.Int(3) != 0;
    account.vibration = query.Int(4) != 0;
    account.music = query.Int(5) != 0;
    account.balance = query.Int(6);
    account.tokenIssuedAt = query.Int(7);
    return account;
}

std::optional<AccountStore::Account> AccountStore::Find(std::string_view playerId) {
    SqliteStatement query = db_->Prepare(std::string(kAccountColumns) + "WHERE player_id = ?1");
    query.Bind(1, playerId);
    return ReadAccount(query);
}

std::optional<AccountStore::Account> AccountStore::FindByNumber(std::int64_t number) {
    SqliteStatement query = db_->Prepare(std::string(kAccountColumns) + "WHERE number = ?1");
    query.Bind(1, number);
    return ReadAccount(query);
}

// Replaces the issue time only if it is still the one the caller saw, and returns the one that
// counts. If two servers both saw 0 and the first stores 1000, the second one's update matches no
// row, and it returns 1000 instead of its own value.
std::int64_t AccountStore::IssueToken(std::string_view playerId, std::int64_t previous, std::int64_t issued) {
    SqliteStatement update =
        db_->Prepare("UPDATE users SET token_issued_at = ?3 WHERE player_id = ?1 AND token_issued_at = ?2");
    update.Bind(1, playerId).Bind(2, previous).Bind(3, issued);
    if (update.Run() && db_->Changes() == 1) {
        return issued;
    }
    // Another server issued one a moment ago: that one is the token now.
    std::optional<Account> account = Find(playerId);
    // An unknown player gives 0, which is also the column's default before a first token.
    return account ? account->tokenIssuedAt : 0;
}

// Returns the server the player belongs to after the call, or an empty text when the store failed.
// An existing home stays if it is the asking server or `alive` confirms it; otherwise the asking
// server takes over. `alive` is called while the transaction is open, so it holds the transaction
// up for as long as it takes.
std::string AccountStore::ClaimHome(std::string_view playerId, std::string_view server,
                                    const std::function<bool(const std::string&)>& alive) {
    std::string home;
    const bool done = db_->Transaction([&] {
        SqliteStatement query = db_->Prepare("SELECT server FROM presence WHERE player_id = ?1");
        query.Bind(1, playerId);
        if (query.Next()) {
            home = query.Text(0);
            if (home == server || alive(home)) {
                // Nothing was written, yet this is a success: `home` names the server already in
                // charge.
                return true;
            }
        } else if (query.Failed()) {
            // Having no row is a normal case that leads to a claim; a failed query must not be
            // taken for it.
            return false;
        }
        home = std::string(server);
        // A player has at most one row, so taking over replaces the server in it rather than
        // adding a second.
        SqliteStatement claim = db_->Prepare(
            "INSERT INTO presence (player_id, server) VALUES (?1, ?2) "
            "ON CONFLICT (player_id) DO UPDATE SET server = excluded.server");
        claim.Bind(1, playerId).Bind(2, server);
        return claim.Run();
    });
    // `home` may already be filled when the claim or the commit fails, so it counts only after
    // success.
    return done ? home : std::string();
}

std::optional<std::string> AccountStore::HomeOf(std::string_view playerId) {
    SqliteStatement query = db_->Prepare("SELECT server FROM presence WHERE player_id = ?1");
    query.Bind(1, playerId);
    // A failed query looks the same as a player without a home.
    if (!query.Next()) {
        return std::nullopt;
    }
    return query.Text(0);
}

void AccountStore::LeaveHome(std::string_view playerId, std::string_view server) {
    // The server is part of the condition, so a server that has since lost the player to another
    // one does not delete the new claim.
    SqliteStatement leave = db_->Prepare("DELETE FROM presence WHERE player_id = ?1 AND server = ?2");
    leave.Bind(1, playerId).Bind(2, server);
    leave.Run();
}

bool AccountStore::HasEntry(std::string_view tableId, std::string_view playerId) {
    // The state is not asked for: a settled or refunded entry counts as well as an open one.
    SqliteStatement query = db_->Prepare("SELECT 1 FROM entries WHERE table_id = ?1 AND player_id = ?2");
    query.Bind(1, tableId).Bind(2, playerId);
    return query.Next();
}

// Finds the account of a name or creates it, all in one transaction. The name column ignores the
// case of ASCII letters, so Anna and ANNA reach the same account.
std::optional<AccountStore::Account> AccountStore::SignIn(std::string_view name,
                                                          const std::function<std::string()>& newId,
                                                          std::int64_t now) {
    std::optional<Account> account;
    const bool done = db_->Transaction([&] {
        SqliteStatement known = db_->Prepare(std::string(kAccountColumns) + "WHERE name = ?1");
        known.Bind(1, name);
        account = ReadAccount(known);
        // A known name ends here with success. A failed lookup must end here too, or it would be
        // taken for a new name.
        if (account || known.Failed()) {
            return !known.Failed();
        }
        // Up to 100 more ids are tried while the drawn one is taken. If the last is taken as well,
        // the UNIQUE rule on player_id makes the insert fail and nobody is signed in.
        std::string id = newId();
        // Ids of a seeded server repeat from one run to the next; the store keeps the first holder.
        for (int tries = 0; tries < 100 && Find(id); ++tries) {
            id = newId();
        }
        SqliteStatement insert =
            db_->Prepare("INSERT INTO users (player_id, name, created_at) VALUES (?1, ?2, ?3)");
        insert.Bind(1, id).Bind(2, name).Bind(3, now);
        // The row must exist before Book can credit it. The account starts at the default balance
        // of 0 and gets its welcome credit as a booking, so the history accounts for the balance
        // from the first line on.
        if (!insert.Run() || !Book(id, "welcome", kWelcomeCredit, "", "Welcome bonus", now)) {
            return false;
        }
        // Read back from the store to pick up the column defaults and the credited balance.
        account = Find(id);
        return account.has_value();
    });
    return done ? account : std::nullopt;
}

bool AccountStore::SaveSettings(std::string_view playerId, bool sound, bool vibration, bool music) {
    SqliteStatement update =
        db_->Prepare("UPDATE users SET sound = ?2, vibration = ?3, music = ?4 WHERE player_id = ?1");
    update.Bind(1, playerId)
        .Bind(2, std::int64_t{sound})
        .Bind(3, std::int64_t{vibration})
        .Bind(4, std::int64_t{music});
    // SQLite counts matched rows, so saving unchanged settings is a success too; an unknown player
    // gives false.
    return update.Run() && db_->Changes() == 1;
}

// Adds the amount, negative for a debit, to the balance and records it in the history. It opens no
// transaction itself: the callers do, since a failed history line must take the balance change
// back with it.
bool AccountStore::Book(std::string_view playerId, std::string_view kind, std::int64_t amount,
                        std::string_view tableId, std::string_view text, std::int64_t now) {
    // A debit beyond the balance matches no row. With a balance of 50, an amount of -80 would lead
    // to -30, so nothing changes and the result is false; -50 is accepted and leaves 0.
    SqliteStatement update =
        db_->Prepare("UPDATE users SET balance = balance + ?2 WHERE player_id = ?1 AND balance + ?2 >= 0");
    update.Bind(1, playerId).Bind(2, amount);
    if (!update.Run() || db_->Changes() != 1) {
        return false;
    }
    // The balance is selected from the row just updated, so the line holds the balance after the
    // booking. The update therefore has to come first.
    SqliteStatement line = db_->Prepare(
        "INSERT INTO history (player_id, at, kind, amount, balance, table_id, text) "
        "SELECT ?1, ?2, ?3, ?4, balance, ?5, ?6 FROM users WHERE player_id = ?1");
    line.Bind(1, playerId).Bind(2, now).Bind(3, kind).Bind(4, amount).Bind(5, tableId).Bind(6, text);
    return line.Run() && db_->Changes() == 1;
}

AccountStore::Debit AccountStore::TakeEntry(std::string_view playerId, std::string_view tableId,
                                            std::int64_t amount, std::string_view text, std::int64_t now,
                                            std::string_view owner) {
    // The transaction only tells whether it succeeded, so this flag carries the reason out. It is
    // set for a known player with too little money and stays false for an unknown player or a
    // database error, which both become Failed.
    bool tooLow = false;
    const bool taken = db_->Transaction([&] {
        std::optional<Account> account = Find(playerId);
        if (!account || account->balance < amount) {
            tooLow = account.has_value();
            return false;
        }
        SqliteStatement entry = db_->Prepare(
            "INSERT INTO entries (table_id, player_id, amount, state, owner) VALUES (?1, ?2, ?3, 'open', "
            "?4)");
        // An empty view may have no characters at all, which the store would take for NULL.
        entry.Bind(1, tableId)
            .Bind(2, playerId)
            .Bind(3, amount)
            .Bind(4, owner.empty() ? std::string_view("") : owner);
        // The key of table and player allows one entry each, and a closed entry keeps its row. A
        // second attempt therefore fails at the insert, and returning false gives up the debit
        // that was booked just before.
        return Book(playerId, "entry", -amount, tableId, text, now) && entry.Run();
    });
    return taken ? Debit::Taken : tooLow ? Debit::TooLow : Debit::Failed;
}

bool AccountStore::SettleEntry(std::string_view playerId, std::string_view tableId, std::int64_t prize,
                               std::string_view text, std::int64_t now) {
    return db_->Transaction([&] {
        SqliteStatement close = db_->Prepare(
            "UPDATE entries SET state = 'settled' WHERE table_id = ?1 AND player_id = ?2 AND state = 'open'");
        // Only an open entry can be closed, so a repeated call changes no row and pays nothing.
        close.Bind(1, tableId).Bind(2, playerId);
        if (!close.Run() || db_->Changes() != 1) {
            return false;
        }
        // With a prize of 0 the entry is closed without a booking or a history line. If booking a
        // prize fails, the entry is left open along with it.
        return prize <= 0 || Book(playerId, "prize", prize, tableId, text, now);
    });
}

std::vector<AccountStore::OpenEntry> AccountStore::OpenEntries() {
    std::vector<OpenEntry> open;
    // The partial index on open entries serves this condition, so closed ones need not be
    // searched. The order is that of the table's implicit rowid.
    SqliteStatement query = db_->Prepare(
        "SELECT table_id, player_id, amount, owner FROM entries WHERE state = 'open' ORDER BY rowid");
    // A failing query ends the loop just as the last row does, so the list may then be shorter.
    while (query.Next()) {
        open.push_back({query.Text(0), query.Text(1), query.Int(2), query.Text(3)});
    }
    return open;
}

// Closes an entry that is still open and pays its amount back. The amount comes from the argument
// and is not read again, so the record should be one that OpenEntries returned.
bool AccountStore::RefundEntry(const OpenEntry& entry, std::string_view text, std::int64_t now) {
    return db_->Transaction([&] {
        SqliteStatement close = db_->Prepare(
            "UPDATE entries SET state = 'refunded' WHERE table_id = ?1 AND player_id = ?2 AND state = "
            "'open'");
        close.Bind(1, entry.tableId).Bind(2, entry.playerId);
        // If the entry was settled or refunded after it was listed, no row matches and no money
        // moves.
        if (!close.Run() || db_->Changes() != 1) {
            return false;
        }
        return Book(entry.playerId, "refund", entry.amount, entry.tableId, text, now);
    });
}

std::vector<AccountStore::HistoryLine> AccountStore::History(std::string_view playerId, int limit) {
    std::vector<HistoryLine> lines;
    // Sorted by id and not by time, so bookings made in the same instant still come out newest
    // first. SQLite takes a negative limit as no limit.
    SqliteStatement query = db_->Prepare(
        "SELECT at, kind, amount, balance, table_id, text FROM history WHERE player_id = ?1 "
        "ORDER BY id DESC LIMIT ?2");
    query.Bind(1, playerId).Bind(2, std::int64_t{limit});
    while (query.Next()) {
        lines.push_back(
            {query.Int(0), query.Text(1), query.Int(2), query.Int(3), query.Text(4), query.Text(5)});
    }
    return lines;
}

bool AccountStore::OpenPayment(std::string_view playerId, std::string_view reference, std::int64_t amount,
                               std::int64_t now) {
    // Only notes the payment as pending; the balance changes in Pay. A reference already in use
    // breaks the primary key, and an amount of 0 or less breaks the table's CHECK; both give
    // false.
    SqliteStatement insert = db_->Prepare(
        "INSERT INTO payments (reference, player_id, amount, state, created_at) VALUES (?1, ?2, ?3, "
        "'pending', ?4)");
    insert.Bind(1, reference).Bind(2, playerId).Bind(3, amount).Bind(4, now);
    return insert.Run();
}

std::optional<std::string> AccountStore::PaymentState(std::string_view playerId, std::string_view reference) {
    // The player is part of the condition, so a reference that belongs to somebody else looks like
    // an unknown one.
    SqliteStatement query =
        db_->Prepare("SELECT state FROM payments WHERE reference = ?1 AND player_id = ?2");
    query.Bind(1, reference).Bind(2, playerId);
    if (!query.Next()) {
        return std::nullopt;
    }
    return query.Text(0);
}

AccountStore::Payment AccountStore::Pay(std::string_view reference, std::int64_t now) {
    // Starts as Failed, so that a failing update or booking below can just return false.
    Payment outcome = Payment::Failed;
    const bool committed = db_->Transaction([&] {
        SqliteStatement query =
            db_->Prepare("SELECT player_id, amount, state FROM payments WHERE reference = ?1");
        query.Bind(1, reference);
        if (!query.Next()) {
            // The query yields no row both for an unknown reference and for an error; Failed tells
            // them apart.
            outcome = query.Failed() ? Payment::Failed : Payment::Unknown;
            return false;
        }
        const std::string playerId = query.Text(0);
        const std::int64_t amount = query.Int(1);
        // Makes repeated calls harmless to the balance: for a payment of 500 the first call books
        // 500 and stores 'paid', the second finds 'paid' and returns AlreadyPaid without booking.
        if (query.Text(2) != "pending") {
            outcome = Payment::AlreadyPaid;
            return false;
        }
        SqliteStatement paid = db_->Prepare("UPDATE payments SET state = 'paid' WHERE reference = ?1");
        paid.Bind(1, reference);
        // The new state and the deposit stand or fall together; if the booking fails, the payment
        // goes back to pending and can be tried again.
        if (!paid.Run() ||
            !Book(playerId, "deposit", amount, "", "Added cash (" + std::string(reference) + ")", now)) {
            return false;
        }
        outcome = Payment::Paid;
        return true;
    });
    // A failed commit undoes the payment: it is still pending.
    return outcome == Payment::Paid && !committed ? Payment::Failed : outcome;
}

}  // namespace ludo::devserver
