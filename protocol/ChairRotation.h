#pragma once

#include "wire/RequestResponseModel.h"

// The chair order of the board: board seat i shows chair i of the table state, and seat 0 is the local
// player's. Every message's chairs are turned so that the local player's (by the launch record) comes
// first and the others follow in the server's circular order.
class ChairRotation {
  public:
    // Turns the message's chairs in place and keeps the first four. A list of fewer than four, a message
    // without its table, a chair without its player or a launch record without the player's id leaves
    // the message as it was.
    static void Rotate(RequestResponseModel::Response& message);
    // Numbers the state's first four chairs 0 to 3 (SetIndexing).
    static void Number(RequestResponseModel::Response& state);
};
