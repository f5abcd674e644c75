#pragma once

#include <cstdint>
#include <memory>

#include "board/Chair.h"
#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

class GamePlay;

// The tokens of the board controller's seats: the moves a "TokenPlayed" state reports (forward square by
// square, knock-backs along the path in reverse, the finish effect) and the placement of every token
// from a state. Each routine works on the board it is given and is bound to it: it stops with the board.
// GamePlay's operations of the same names run these.
class TokenMoves {
  public:
    using Message = std::shared_ptr<const RequestResponseModel::Response>;
    using Token = Quorvel::Tournament_Ludo::Token;

    static ludo::Routine MovePlayer(GamePlay& board, Message pResponse);
    static ludo::Routine MoveToken_ForWord(GamePlay& board,
                                           std::shared_ptr<const RequestResponseModel::TokenMovement> data,
                                           std::int32_t countScore);
    static ludo::Routine MoveToken_BackWord(GamePlay& board,
                                            std::shared_ptr<const RequestResponseModel::TokenMovement> data,
                                            std::int32_t countScore);
    static ludo::Routine MoveToken_KO(GamePlay& board);
    static ludo::Routine SetTokenDefault(GamePlay& board);
    static ludo::Routine MovePlayers(GamePlay& board, Message pResponse);
    static void StopToken(Chair& chair);

  private:
    static Chair* SeatOf(const GamePlay& board, std::int32_t chairIndex);
    // The moving token of a move record, with the record checked against the board: null (and a debug
    // line) for a record that names no seat, a token outside 0..3 or a position outside -1..56.
    static Token* MovingToken(const GamePlay& board, const RequestResponseModel::TokenMovement& data,
                              Chair** seat);
    static void PlaceToken(Chair& seat, Token& token, std::int32_t position, std::int32_t tokenIndex);
};
