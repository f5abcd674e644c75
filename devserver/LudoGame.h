#pragma once

#include <optional>
#include <vector>

#include "devserver/GameMode.h"
#include "devserver/MoveResult.h"
#include "devserver/SeatState.h"
#include "devserver/Standing.h"

namespace ludo::devserver {

// One game at one table as pure logic: whose turn it is, rolls and moves, extra rolls, rounds, the time
// limit, lives and knock-outs, the end and the final standing. It knows no clock and no dice: the table
// feeds it die values and tells it when time ran out, so every rule can be shown case by case.
//
// A turn step goes AwaitRoll -> (AwaitMove ->) StepDone; Advance() then starts the next roll (the same
// player after an extra roll) or ends the game.
class LudoGame {
  public:
    static constexpr int kLives = 3;
    static constexpr int kMaxSixesInRow = 3;

    enum class Phase { NotStarted, AwaitRoll, AwaitMove, StepDone, Over };

    struct RollResult {
        bool accepted = false;
        // The tokens that may move; empty when the roll is lost.
        std::vector<int> movable;
    };

    // `chairs` are the occupied chairs. `limitValue` is the number of rounds ("TurnLimit",
    // "StrategyMode") or of seconds ("TimeLimit"); "NoLimit" ignores it.
    LudoGame(GameMode mode, int limitValue, const std::vector<int>& chairs);

    // "StrategyMode": the die values that `chair` will get, in order.
    void SetStrategyDice(int chair, std::vector<int> dice);
    // Puts a chair's tokens on the given positions (a table brought back, or the position a test wants).
    void SetPositions(int chair, const std::array<int, BoardTopology::kTokensPerSeat>& positions);
    // Places the tokens and gives the first roll to the first to act; players knocked out before the
    // start stay out.
    void Start();

    // Rolls `die` for the player whose turn it is. Refused outside AwaitRoll, for a value outside 1..6
    // and, in "StrategyMode", for any value but the player's next one.
    RollResult Roll(int die);
    // Moves a token with the value rolled. Refused outside AwaitMove and for a token that may not move.
    MoveResult Play(int token);
    // Ends the running step or the game: the next roll, or the end. False once the game is over.
    bool Advance();

    // Counts a turn step that ran out. True when it was the player's last life: he is then knocked out.
    bool LoseLife(int chair);
    // Takes a player out of the game; his tokens leave the board. True when this ended the running step
    // (it was his turn, or the game is now decided), so that the caller goes on with Advance().
    bool KnockOut(int chair);
    // The time limit ran out: the game ends at the next Advance().
    void TimeUp() { timeUp_ = true; }

    GameMode Mode() const { return mode_; }
    Phase CurrentPhase() const { return phase_; }
    bool IsOver() const { return phase_ == Phase::Over; }
    int CurrentChair() const { return current_; }
    int Die() const { return die_; }
    const std::vector<int>& Movable() const { return movable_; }
    // The value the player whose turn it is gets next in "StrategyMode".
    std::optional<int> NextStrategyDie() const;
    // The values `chair` has still to get in "StrategyMode", the next first.
    std::vector<int> RemainingStrategyDice(int chair) const;
    int RoundsCompleted() const { return rounds_; }
    int FirstToAct() const { return first_; }
    // The player still in the game who acts last in a round, or -1.
    int LastToAct() const;
    const Seats& State() const { return seats_; }
    const SeatState& Seat(int chair) const { return seats_[chair]; }
    int Score(int chair) const;

    // Everybody's place, best first; meaningful once the game is over.
    std::vector<Standing> Standings() const;

  private:
    // Position of `chair` in the round, counted from the first to act.
    int Order(int chair) const;
    bool TakesTurns(int chair) const;
    int NextChair(int chair) const;
    bool Decided() const;
    void FinishStep(bool extraRoll);
    void End();

    GameMode mode_;
    int limit_;
    Seats seats_{};
    Phase phase_ = Phase::NotStarted;
    int first_ = -1;
    int current_ = -1;
    int die_ = 0;
    int sixesInRow_ = 0;
    bool extraRoll_ = false;
    std::vector<int> movable_;
    int rounds_ = 0;
    bool timeUp_ = false;
    int knockOuts_ = 0;
    int finishers_ = 0;
};

}  // namespace ludo::devserver
