#pragma once

namespace ludo::devserver {

// One token that changed square: the mover's own token, or a captured one going back to the yard.
struct TokenMove {
    int chair = 0;
    int token = 0;
    int from = 0;
    int to = 0;
    // The token's score after the move.
    int score = 0;

    friend bool operator==(const TokenMove&, const TokenMove&) = default;
};

}  // namespace ludo::devserver
