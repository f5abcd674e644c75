/*
 * Carries one SQLite statement from prepare to finalize; the first failure sets a flag that turns
 * later binds and steps into no-ops, so a caller can chain Bind calls and check once at the end.
 */
#include "devserver/SqliteStatement.h"

#include "platform/Log.h"

namespace ludo::devserver {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        failed_ = true;
        Log::Error(std::string("the data store could not prepare a statement: ") + sqlite3_errmsg(db_));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    if (!failed_ && sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's view may go
    // away before the statement is stepped.
    if (!failed_ && sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                                      SQLITE_TRANSIENT) != SQLITE_OK) {
        failed_ = true;
    }
    return *this;
}

bool SqliteStatement::Next() {
    if (failed_) {
        return false;
    }
    const int step = sqlite3_step(statement_);
    if (step == SQLITE_ROW) {
        return true;
    }
    // Neither a row nor the normal end: an error, which also keeps later calls from stepping
    // again.
    if (step != SQLITE_DONE) {
        failed_ = true;
        Log::Error(std::string("a statement of the data store failed: ") + sqlite3_errmsg(db_));
    }
    return false;
}

bool SqliteStatement::Run() {
    while (Next()) {
    }
    return !failed_;
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::Text(int column) const {
    // The byte count is read after the text, because fetching the text may convert the value. A
    // NULL column gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace ludo::devserver
