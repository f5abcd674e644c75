#pragma once

#include <string>

// The requests of the game screen's request sender that the board's counter and the loading label make.
// The screen's request sender implements them; owners hand a finder for it to the components that ask
// (a finder returns it as a shared pointer aliasing its component, so that a stored one can tell when
// the sender is gone).
class TableRequests {
  public:
    virtual ~TableRequests() = default;

    // Asks the server for the table's details again.
    virtual void TableDetail_1() = 0;
    // Leaves the table for the given reason ("NetworkError" disconnects and returns to the lobby).
    virtual void LeaveGame(const std::string& action) = 0;
};
