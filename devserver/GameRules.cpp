/*
 * Works out single moves on the seats it is given and keeps no state of its own. Move is the one
 * method that changes them: it asks Destination where the token goes and Captures what stands
 * there, and only then writes the new positions. MovableTokens uses the same Destination, so the
 * tokens it lists for a seat are those that Move accepts.
 */
#include "devserver/GameRules.h"

namespace ludo::devserver {

using T = BoardTopology;

int GameRules::TokenScore(int position) {
    // Position 0 is the start square, where a six puts a token from the yard; standing there
    // scores nothing yet.
    if (position <= 0) {
        return 0;
    }
    return position == T::kFinish ? position + kFinishBonus : position;
}

int GameRules::SeatScore(const SeatState& seat) {
    int score = 0;
    for (int position : seat.positions) {
        score += TokenScore(position);
    }
    return score;
}

std::optional<int> GameRules::Destination(int position, int die) {
    if (die < 1 || die > 6 || !T::IsValidPosition(position) || position == T::kFinish) {
        return std::nullopt;
    }
    // The six only brings the token out to position 0; it does not also carry it six squares on.
    if (position == T::kYard) {
        return die == 6 ? std::optional<int>(0) : std::nullopt;
    }
    int to = position + die;
    return to <= T::kFinish ? std::optional<int>(to) : std::nullopt;
}

std::vector<int> GameRules::MovableTokens(const SeatState& seat, int die) {
    std::vector<int> tokens;
    if (!seat.InGame()) {
        return tokens;
    }
    for (int token = 0; token < T::kTokensPerSeat; ++token) {
        if (Destination(seat.positions[token], die)) {
            tokens.push_back(token);
        }
    }
    return tokens;
}

std::vector<TokenMove> GameRules::Captures(const Seats& seats, int chair, int position) {
    std::vector<TokenMove> captured;
    if (!T::IsValidSeat(chair) || !T::IsOnRing(position) || T::IsSafe(chair, position)) {
        return captured;
    }
    for (int other = 0; other < T::kSeats; ++other) {
        if (other == chair || !seats[other].InGame()) {
            continue;
        }
        for (int token = 0; token < T::kTokensPerSeat; ++token) {
            int theirs = seats[other].positions[token];
            // Positions count from each seat's own start, so a square is compared by chair and
            // position together.
            if (T::SameRingSquare(chair, position, other, theirs)) {
                captured.push_back({other, token, theirs, T::kYard, 0});
            }
        }
    }
    return captured;
}

MoveResult GameRules::Move(Seats& seats, int chair, int token, int die) {
    MoveResult result;
    if (!T::IsValidSeat(chair) || !T::IsValidToken(token) || !seats[chair].InGame()) {
        return result;
    }
    int from = seats[chair].positions[token];
    std::optional<int> to = Destination(from, die);
    if (!to) {
        return result;
    }
    // Taken before any position changes, so that each captured entry records where its token
    // stood.
    std::vector<TokenMove> captured = Captures(seats, chair, *to);
    seats[chair].positions[token] = *to;
    result.valid = true;
    result.movements.push_back({chair, token, from, *to, TokenScore(*to)});
    // The mover's entry is already first in the movements; the captured tokens follow it by chair
    // and token.
    for (const TokenMove& victim : captured) {
        seats[victim.chair].positions[victim.token] = T::kYard;
        result.movements.push_back(victim);
    }
    result.captured = static_cast<int>(captured.size());
    result.reachedFinish = *to == T::kFinish;
    return result;
}

}  // namespace ludo::devserver
