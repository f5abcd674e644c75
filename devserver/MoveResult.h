#pragma once

#include <vector>

#include "devserver/TokenMove.h"

namespace ludo::devserver {

// What one move did: the mover's token first, then every token it captured.
struct MoveResult {
    bool valid = false;
    std::vector<TokenMove> movements;
    int captured = 0;
    bool reachedFinish = false;
};

}  // namespace ludo::devserver
