#pragma once

namespace ludo::devserver {

// One player's line of a final standing. Players who share a place have the same `place`.
struct Standing {
    int chair = 0;
    int place = 0;
    int score = 0;
    bool knockedOut = false;

    friend bool operator==(const Standing&, const Standing&) = default;
};

}  // namespace ludo::devserver
