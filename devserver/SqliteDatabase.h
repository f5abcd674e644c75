#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devserver/SqliteStatement.h"

namespace ludo::devserver {

// One SQLite database file, opened in write-ahead-log mode so that a reader never waits for the writer
// and a crash in the middle of a write loses nothing that was committed. Used from one thread.
class SqliteDatabase {
  public:
    // Opens (or makes) the file; null with the reason in `error` when it cannot be used. An empty path
    // opens a private database in memory that goes with the object.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs statements of the program's own text (the schema); never for anything built from input.
    bool Script(std::string_view sql, std::string& error);
    SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
    // Rows that the last statement changed.
    int Changes() const { return sqlite3_changes(db_); }

    // Runs `work` as one transaction: committed when it returns true, rolled back when it returns false
    // or the commit fails. The answer is whether it was committed.
    bool Transaction(const std::function<bool()>& work);

  private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    sqlite3* db_;
};

}  // namespace ludo::devserver
