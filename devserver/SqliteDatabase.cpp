#include "devserver/SqliteDatabase.h"

#include "platform/Log.h"

namespace ludo::devserver {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error =
            "cannot open the data store " + name + ": " + (db != nullptr ? sqlite3_errmsg(db) : "no memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    // A second process on the same file (a server started twice by mistake) waits a moment for the
    // writer instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    const char* setup = file.empty() ? "PRAGMA foreign_keys = ON;"
                                     : "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                                       "PRAGMA foreign_keys = ON;";
    if (!database->Script(setup, error)) {
        error = "cannot set up the data store " + name + ": " + error;
        return nullptr;
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close(db_);
}

bool SqliteDatabase::Script(std::string_view sql, std::string& error) {
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteDatabase::Transaction(const std::function<bool()>& work) {
    std::string error;
    // IMMEDIATE takes the write lock at once, so that the balance a transaction reads is still the
    // balance when it writes.
    if (!Script("BEGIN IMMEDIATE", error)) {
        Log::Error("the data store could not begin a transaction: " + error);
        return false;
    }
    if (work() && Script("COMMIT", error)) {
        return true;
    }
    if (!error.empty()) {
        Log::Error("the data store could not commit a transaction: " + error);
    }
    Script("ROLLBACK", error);
    return false;
}

}  // namespace ludo::devserver
