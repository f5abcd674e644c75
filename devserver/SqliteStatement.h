#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace ludo::devserver {

// One prepared SQL statement. Values only ever reach the statement through its parameters (?1, ?2, ...),
// never through the text, so that nothing a user types can change what a statement does.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in the statement's text.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view value);

    // The next row: true while there is one; false at the end and on an error (Failed() tells them apart).
    bool Next();
    // Runs a statement that returns no rows; false on an error.
    bool Run();
    bool Failed() const { return failed_; }

    std::int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

}  // namespace ludo::devserver
