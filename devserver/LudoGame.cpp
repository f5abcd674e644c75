/*
 * Runs the game as a state machine over phase_. Start() opens the first roll, Roll() and Play()
 * carry a step to StepDone, and Advance() alone decides what follows: the end, an extra roll or
 * the next chair. FinishStep() only records whether an extra roll was earned, so nothing moves on
 * until the caller uses Advance(). Knock-outs may come at any moment and can cut the running step
 * short. Calls that don't fit the phase are refused without changing the game.
 */
#include "devserver/LudoGame.h"

#include <algorithm>
#include <utility>

#include "devserver/GameRules.h"

namespace ludo::devserver {

using T = BoardTopology;

LudoGame::LudoGame(GameMode mode, int limitValue, const std::vector<int>& chairs)
    : mode_(mode), limit_(limitValue) {
    for (int chair : chairs) {
        if (T::IsValidSeat(chair)) {
            seats_[chair].occupied = true;
        }
    }
}

void LudoGame::SetStrategyDice(int chair, std::vector<int> dice) {
    if (T::IsValidSeat(chair)) {
        seats_[chair].strategyDice = std::move(dice);
        seats_[chair].strategyUsed = 0;
    }
}

// Start() places all tokens afresh, so positions set before it are lost.
void LudoGame::SetPositions(int chair, const std::array<int, BoardTopology::kTokensPerSeat>& positions) {
    if (T::IsValidSeat(chair)) {
        seats_[chair].positions = positions;
    }
}

void LudoGame::Start() {
    if (phase_ != Phase::NotStarted) {
        return;
    }
    int start = IsScoreMode(mode_) ? 0 : T::kYard;
    for (SeatState& seat : seats_) {
        seat.positions.fill(seat.InGame() ? start : T::kYard);
    }
    // The lowest chair in the game acts first. first_ keeps this value for the whole game, even if
    // that player drops out, because Order() and the counting of rounds are measured from it.
    for (int chair = 0; chair < T::kSeats; ++chair) {
        if (seats_[chair].InGame()) {
            first_ = chair;
            break;
        }
    }
    // Without at least two players in the game there is nothing to play, and it goes straight to
    // Over.
    if (first_ < 0 || Decided()) {
        End();
        return;
    }
    current_ = first_;
    sixesInRow_ = 0;
    phase_ = Phase::AwaitRoll;
}

std::optional<int> LudoGame::NextStrategyDie() const {
    if (mode_ != GameMode::StrategyMode || !T::IsValidSeat(current_)) {
        return std::nullopt;
    }
    const SeatState& seat = seats_[current_];
    if (seat.strategyUsed >= seat.strategyDice.size()) {
        return std::nullopt;
    }
    return seat.strategyDice[seat.strategyUsed];
}

std::vector<int> LudoGame::RemainingStrategyDice(int chair) const {
    if (mode_ != GameMode::StrategyMode || !T::IsValidSeat(chair)) {
        return {};
    }
    const SeatState& seat = seats_[chair];
    auto used = static_cast<std::ptrdiff_t>(std::min(seat.strategyUsed, seat.strategyDice.size()));
    return std::vector<int>(seat.strategyDice.begin() + used, seat.strategyDice.end());
}

LudoGame::RollResult LudoGame::Roll(int die) {
    RollResult result;
    if (phase_ != Phase::AwaitRoll || die < 1 || die > 6) {
        return result;
    }
    if (mode_ == GameMode::StrategyMode) {
        std::optional<int> next = NextStrategyDie();
        if (!next || *next != die) {
            return result;
        }
        // The value is used up by the roll itself, even when no token can move with it.
        ++seats_[current_].strategyUsed;
    }
    die_ = die;
    if (die == 6) {
        ++sixesInRow_;
    }
    // Kept for Play(), which accepts only tokens from this list.
    movable_ = GameRules::MovableTokens(seats_[current_], die);
    result.accepted = true;
    result.movable = movable_;
    if (movable_.empty()) {
        // A six that moves nothing still earns another roll, but not the third six of the turn:
        // sixesInRow_ is then 3, which is no longer below kMaxSixesInRow. "StrategyMode" gives no
        // extra rolls at all.
        FinishStep(mode_ != GameMode::StrategyMode && die == 6 && sixesInRow_ < kMaxSixesInRow);
    } else {
        phase_ = Phase::AwaitMove;
    }
    return result;
}

MoveResult LudoGame::Play(int token) {
    if (phase_ != Phase::AwaitMove || std::find(movable_.begin(), movable_.end(), token) == movable_.end()) {
        return {};
    }
    MoveResult result = GameRules::Move(seats_, current_, token, die_);
    if (!result.valid) {
        return result;
    }
    SeatState& seat = seats_[current_];
    if (seat.AllHome()) {
        // Finishers are numbered from 1 in the order they get home; Standings() ranks by this
        // number in "NoLimit".
        seat.finishOrder = ++finishers_;
    }
    bool earned = die_ == 6 || result.captured > 0 || result.reachedFinish;
    // A six, a capture or a token reaching the finish earns one more roll, however many of them
    // happen at once. The third six of a turn still moves its token but earns nothing, and a
    // player with all tokens home has nothing left to roll for.
    FinishStep(mode_ != GameMode::StrategyMode && earned && sixesInRow_ < kMaxSixesInRow && !seat.AllHome());
    return result;
}

void LudoGame::FinishStep(bool extraRoll) {
    extraRoll_ = extraRoll;
    movable_.clear();
    phase_ = Phase::StepDone;
}

bool LudoGame::Advance() {
    if (phase_ == Phase::Over) {
        return false;
    }
    if (phase_ != Phase::StepDone) {
        return true;
    }
    // Checked before the extra roll, so a decided game or an expired time limit ends it even when
    // the player has earned one.
    if (Decided()) {
        End();
        return false;
    }
    // KnockOut() during StepDone leaves extraRoll_ set, so the seat is checked again before it
    // gets the roll.
    if (extraRoll_ && TakesTurns(current_)) {
        phase_ = Phase::AwaitRoll;
        return true;
    }
    int next = NextChair(current_);
    // The round is complete when the turn wraps past the first to act. With four seats, first_ 1
    // and chairs 1, 2 and 3 playing, going from 3 to 1 compares order 0 with 2 and counts a round.
    // Equality covers a single remaining player, who follows himself.
    if (Order(next) <= Order(current_)) {
        ++rounds_;
        bool turnLimited = mode_ == GameMode::TurnLimit || mode_ == GameMode::StrategyMode;
        if (turnLimited && rounds_ >= limit_) {
            End();
            return false;
        }
    }
    current_ = next;
    sixesInRow_ = 0;
    extraRoll_ = false;
    phase_ = Phase::AwaitRoll;
    return true;
}

bool LudoGame::LoseLife(int chair) {
    if (!T::IsValidSeat(chair) || !seats_[chair].InGame()) {
        return false;
    }
    // With kLives at 3, the first two lost lives return false and the third knocks the player out.
    if (++seats_[chair].livesLost < kLives) {
        return false;
    }
    KnockOut(chair);
    return true;
}

bool LudoGame::KnockOut(int chair) {
    if (!T::IsValidSeat(chair) || !seats_[chair].InGame() || phase_ == Phase::Over) {
        return false;
    }
    SeatState& seat = seats_[chair];
    // A player whose tokens are all home has taken his place; leaving now costs him nothing.
    if (phase_ != Phase::NotStarted && seat.AllHome()) {
        return false;
    }
    seat.knockedOut = true;
    seat.knockOutOrder = ++knockOuts_;
    seat.positions.fill(T::kYard);
    // There is no running step to end here: before the start Start() deals with the gap, and in
    // StepDone the caller's Advance() is due anyway.
    if (phase_ == Phase::NotStarted || phase_ == Phase::StepDone) {
        return false;
    }
    // Another player's step is cut short only if this knock-out decides the game.
    if (chair == current_ || Decided()) {
        FinishStep(false);
        return true;
    }
    return false;
}

int LudoGame::Score(int chair) const {
    return T::IsValidSeat(chair) ? GameRules::SeatScore(seats_[chair]) : 0;
}

int LudoGame::Order(int chair) const {
    // Adding kSeats keeps the remainder from going negative: with four seats and first_ 2, chair 0
    // gives (0 - 2 + 4) % 4 = 2.
    return (chair - first_ + T::kSeats) % T::kSeats;
}

bool LudoGame::TakesTurns(int chair) const {
    return seats_[chair].Racing();
}

int LudoGame::NextChair(int chair) const {
    // The last step comes back to `chair` itself, so a lone player gets the turn again.
    for (int step = 1; step <= T::kSeats; ++step) {
        int candidate = (chair + step) % T::kSeats;
        if (TakesTurns(candidate)) {
            return candidate;
        }
    }
    return chair;
}

int LudoGame::LastToAct() const {
    int last = -1;
    for (int chair = 0; chair < T::kSeats; ++chair) {
        if (TakesTurns(chair) && (last < 0 || Order(chair) > Order(last))) {
            last = chair;
        }
    }
    return last;
}

bool LudoGame::Decided() const {
    int inGame = 0;
    int racing = 0;
    for (const SeatState& seat : seats_) {
        inGame += seat.InGame() ? 1 : 0;
        racing += seat.Racing() ? 1 : 0;
    }
    if (inGame <= 1 || timeUp_) {
        return true;
    }
    // "NoLimit" stops when one player is left racing, since the last place is then settled; the
    // other modes play on until nobody is racing.
    return mode_ == GameMode::NoLimit ? racing <= 1 : racing == 0;
}

void LudoGame::End() {
    movable_.clear();
    phase_ = Phase::Over;
}

std::vector<Standing> LudoGame::Standings() const {
    std::vector<Standing> standings;
    std::vector<int> playing;
    std::vector<int> out;
    for (int chair = 0; chair < T::kSeats; ++chair) {
        if (!seats_[chair].occupied) {
            continue;
        }
        (seats_[chair].knockedOut ? out : playing).push_back(chair);
    }
    // Finishers by the order they finished ("NoLimit" only), then everybody else by score.
    auto rankKey = [&](int chair) {
        int finished = mode_ == GameMode::NoLimit ? seats_[chair].finishOrder : 0;
        // Larger keys rank higher: the first finisher has -1, the second -2, and -1000 puts
        // everyone unfinished behind them, ordered by score.
        return std::pair<int, int>(finished > 0 ? -finished : -1000, Score(chair));
    };
    std::stable_sort(playing.begin(), playing.end(), [&](int a, int b) { return rankKey(a) > rankKey(b); });
    for (std::size_t i = 0; i < playing.size(); ++i) {
        int place = static_cast<int>(i) + 1;
        if (i > 0 && rankKey(playing[i]) == rankKey(playing[i - 1])) {
            // Equal keys share a place and the next one skips: scores of 30, 30 and 20 give places
            // 1, 1 and 3.
            place = standings.back().place;
        }
        standings.push_back({playing[i], place, Score(playing[i]), false});
    }
    // Whoever was knocked out last ranks best among those out, and all of them come after the
    // players who stayed.
    std::sort(out.begin(), out.end(),
              [&](int a, int b) { return seats_[a].knockOutOrder > seats_[b].knockOutOrder; });
    for (int chair : out) {
        standings.push_back({chair, static_cast<int>(standings.size()) + 1, 0, true});
    }
    return standings;
}

}  // namespace ludo::devserver
