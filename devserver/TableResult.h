#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "devserver/Player.h"
#include "wire/RequestResponseModel.h"

namespace ludo::devserver {

// What the cashier needs of a table that reached its result: who sat where and the final standing. A
// copy, so that the money is booked on the server's own loop while the table stays on its game loop.
struct TableResult {
    std::string tableId;
    std::array<std::shared_ptr<Player>, 4> chairs{};
    std::vector<std::shared_ptr<RequestResponseModel::WinnerPlayerList>> winners;
};

}  // namespace ludo::devserver
