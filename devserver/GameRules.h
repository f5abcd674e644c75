#pragma once

#include <optional>
#include <vector>

#include "devserver/MoveResult.h"
#include "devserver/SeatState.h"
#include "devserver/TokenMove.h"

namespace ludo::devserver {

// The rules of a single move, without turns or time: where a token may go with a die value, what it
// captures there and what it scores. The squares and the safe ones are BoardTopology's, the same ones
// the client draws. RULES.md says the rules in words.
class GameRules {
  public:
    static constexpr int kFinishBonus = 56;

    // The score of a token standing on `position`: one point per square from the start square, plus the
    // finish bonus at the finish.
    static int TokenScore(int position);
    static int SeatScore(const SeatState& seat);

    // Where a token on `position` goes with `die`, or nothing when it may not move: a token in the yard
    // needs a six, a token at the finish stays, and the finish must be reached exactly.
    static std::optional<int> Destination(int position, int die);
    // The tokens of a seat that may move with `die`, lowest number first.
    static std::vector<int> MovableTokens(const SeatState& seat, int die);

    // The tokens that a token of `chair` ending on `position` would capture: every token of another
    // player in the game on the same ring square, unless that square is safe.
    static std::vector<TokenMove> Captures(const Seats& seats, int chair, int position);

    // Moves token `token` of `chair` by `die` and sends the captured tokens to the yard. An illegal move
    // changes nothing and returns an invalid result.
    static MoveResult Move(Seats& seats, int chair, int token, int die);
};

}  // namespace ludo::devserver
