/*
 * Plays the moves of a table state on the board and places tokens where a state has them.
 * MovePlayer runs the forward moves one after another, then the backward ones, then hides the
 * tokens of empty or knocked-out seats. MovePlayers and SetTokenDefault place tokens without
 * animation. Token indexes and positions from records are checked before they select an array
 * entry. The routines pause between steps, so seats and tokens are resolved again after a pause,
 * and a missing one ends the routine or is skipped.
 */
#include "board/TokenMoves.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "board/GamePlay.h"
#include "board/Token.h"
#include "board/Waypoint.h"
#include "board/topology/BoardTopology.h"
#include "device/TzSoundManager.h"
#include "platform/engine/Tweens.h"

namespace {

using Model = RequestResponseModel;
using ludo::BoardTopology;

std::shared_ptr<Model::TableModel> TableOf(const std::shared_ptr<const Model::Response>& state) {
    // A null at any level gives a null table, so callers need a single test.
    return state && state->responsePacket ? state->responsePacket->tableModel : nullptr;
}

bool IsEmptyOrOut(const Model::Chair& record) {
    return record.playerStatus == "None" || record.playerStatus == "KnockOut";
}

bool IsNoLimit() {
    const GameManager* root = GameManager::Instance;
    // Without a manager or game info the answer is false, and the finish effect plays.
    return root != nullptr && root->gameInfo_responnse && root->gameInfo_responnse->gameType == "NoLimit";
}

void DebugLine(const std::string& text) {
    GameManager::DebugLog(text);
}

// The record's position, checked: -1 to 56, or no position at all.
bool CheckedPosition(std::int32_t position, const char* what) {
    // The yard's -1 passes, so a caller must deal with it before using the position as a waypoint
    // index, where the cast would wrap it to a huge number.
    if (BoardTopology::IsValidPosition(position)) {
        return true;
    }
    DebugLine(std::string("A token ") + what + " outside -1 to 56 was skipped: " + std::to_string(position));
    return false;
}

bool CheckedTokenIndex(std::int32_t tokenIndex) {
    // The index selects an entry of both token and final_Path, so it is checked before either is
    // read.
    if (BoardTopology::IsValidToken(tokenIndex)) {
        return true;
    }
    DebugLine("A token index outside 0 to 3 was skipped: " + std::to_string(tokenIndex));
    return false;
}

TzSoundManager* Sounds() {
    return TzSoundManager::Instance;
}

}  // namespace

Chair* TokenMoves::SeatOf(const GamePlay& board, std::int32_t chairIndex) {
    ::PlayerController* seats = board.playerController.Get();
    return seats != nullptr ? seats->SeatOfChair(chairIndex) : nullptr;
}

TokenMoves::Token* TokenMoves::MovingToken(const GamePlay& board, const Model::TokenMovement& data,
                                           Chair** seat) {
    *seat = SeatOf(board, data.chairIndex);
    // *seat can be set although the result is null, for instance for token index 4 on a seat that
    // is shown.
    if (*seat == nullptr) {
        DebugLine("A token move for chair " + std::to_string(data.chairIndex) +
                  " that no seat shows was skipped");
        return nullptr;
    }
    if (!CheckedTokenIndex(data.tokenIndex) || !CheckedPosition(data.tokenLastPosition, "move from") ||
        !CheckedPosition(data.tokenPosition, "move to")) {
        return nullptr;
    }
    return (*seat)->token[static_cast<std::size_t>(data.tokenIndex)].Get();
}

ludo::Routine TokenMoves::MovePlayer(GamePlay& board, Message pResponse) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    if (!table) {
        co_return;
    }
    // This message's moves and chairs, whatever later messages bring while they play.
    const std::vector<std::shared_ptr<Model::TokenMovement>> moves = table->tokenMovements;
    const std::vector<std::shared_ptr<Model::Chair>> records = table->chairs;
    // The score comes from the record whose index matches the chair, not from its place in the
    // list. A chair without a record gets 0.
    const auto scoreOf = [&records](std::int32_t chairIndex) {
        for (const auto& record : records) {
            if (record && record->index == chairIndex) {
                return record->countScore;
            }
        }
        return std::int32_t{0};
    };
    // Forward moves come first, so a token lands before another is sent back. With moves 12 to -1
    // and 5 to 9 in the list, 5 to 9 plays to its end before the other starts.
    for (const auto& move : moves) {
        if (move && move->tokenLastPosition < move->tokenPosition) {
            co_await MoveToken_ForWord(board, move, scoreOf(move->chairIndex));
        }
    }
    // A move whose two positions are equal matches neither loop and is left out.
    for (const auto& move : moves) {
        if (move && move->tokenPosition < move->tokenLastPosition) {
            co_await MoveToken_BackWord(board, move, scoreOf(move->chairIndex));
        }
    }
    co_await MoveToken_KO(board);
}

ludo::Routine TokenMoves::MoveToken_ForWord(GamePlay& board, std::shared_ptr<const Model::TokenMovement> data,
                                            std::int32_t countScore) {
    // The record must move forward, as MovePlayer ensures: with tokenPosition above
    // tokenLastPosition and both checked, the target is at least 0 and can index waypoint.
    Chair* found = nullptr;
    Token* moving = data ? MovingToken(board, *data, &found) : nullptr;
    if (moving == nullptr) {
        co_return;
    }
    // Seat and token may be destroyed while the routine waits, so handles are kept across the
    // waits and resolved again after each one.
    const ludo::Handle<Chair> seatHandle = ludo::MakeHandle(found);
    const ludo::Handle<Token> tokenHandle = ludo::MakeHandle(moving);
    moving->Object().SetActive(true);
    if (ludo::ViewObject* layer = board.WaypointContainer.Get()) {
        moving->LiftInto(*layer);
    }
    moving->score = data->tokenScore;
    // The seat's tokens are all switched off, so TokenTrigger ignores taps on them from here on.
    StopToken(*found);
    const std::int32_t last = data->tokenPosition;
    // One jump per square, beginning after the old one: 9 to 12 visits 10, 11 and 12, and leaving
    // the yard, -1 to 0, is a single jump to square 0.
    for (std::int32_t j = data->tokenLastPosition + 1; j <= last; ++j) {
        Chair* seat = seatHandle.Get();
        Token* t = tokenHandle.Get();
        if (seat == nullptr || t == nullptr) {
            co_return;
        }
        Waypoint* square = seat->waypoint[static_cast<std::size_t>(j)].Get();
        if (TzSoundManager* sounds = Sounds()) {
            sounds->Play_AS_TokenJump();
        }
        if (square != nullptr) {
            ludo::ViewObject& object = t->Object();
            const ludo::Vec3 target = square->Object().Position();
            // The slide of 0.2 that follows the previous jump may still be running and would
            // compete with the new jump.
            ludo::Tweens::Kill(object);
            ludo::Tweens::Jump(object, target, board.tokenJumpSpeed * board.worldUnit, 1,
                               board.tokenJumpSpeed)
                .OnComplete(object, [&object, target] { ludo::Tweens::Move(object, target, 0.2); });
        }
        // The jump is given the same tokenJumpSpeed, so the square flashes as the token lands on
        // it.
        co_await ludo::Wait(board.tokenJumpSpeed);
        if (Chair* flashing = seatHandle.Get(); flashing != nullptr && flashing->waypoint[j]) {
            flashing->waypoint[static_cast<std::size_t>(j)]->ActiveBack(flashing->color);
        }
    }
    // position still names the starting point during the jumps and changes only after the last
    // one.
    if (Token* t = tokenHandle.Get()) {
        t->position = last;
    }
    // This gives the last slide of 0.2 time to end before PlaceOn kills the token's tweens.
    co_await ludo::Wait(0.2);
    Chair* seat = seatHandle.Get();
    Token* t = tokenHandle.Get();
    if (seat == nullptr || t == nullptr) {
        co_return;
    }
    // PlaceOn makes the square the token's parent again, which is how Square() finds it once no
    // lift is pending.
    if (Waypoint* square = seat->waypoint[static_cast<std::size_t>(last)].Get()) {
        t->PlaceOn(square->Object());
    }
    if (last == BoardTopology::kFinish && !IsNoLimit()) {
        if (ludo::ViewObject* effect = board.homeEffect.Get()) {
            effect->SetActive(true);
        }
        if (ludo::TextLabel* label = board.homeEffect_Text.Get()) {
            label->text = "+56";
        }
        board.Invoke("CloseHitEffect", 2, [&board] { board.CloseHitEffect(); });
        if (TzSoundManager* sounds = Sounds()) {
            sounds->HomeEffectSound();
        }
    }
    seat->UpdateScore(countScore, false);
}

// The knocked-back token travels on by itself: the routine ends once the path move has started.
ludo::Routine TokenMoves::MoveToken_BackWord(GamePlay& board,
                                             std::shared_ptr<const Model::TokenMovement> data,
                                             std::int32_t countScore) {
    // The record must move backward, as MovePlayer ensures: the lowest target is -1, so the start
    // is at least 0 and can index waypoint.
    Chair* found = nullptr;
    Token* moving = data ? MovingToken(board, *data, &found) : nullptr;
    if (moving == nullptr) {
        co_return;
    }
    const ludo::Handle<Chair> seatHandle = ludo::MakeHandle(found);
    const ludo::Handle<Token> tokenHandle = ludo::MakeHandle(moving);
    moving->Object().SetActive(true);
    moving->run_Token = false;
    moving->score = data->tokenScore;
    board.Invoke("CloseHitEffect", 2, [&board] { board.CloseHitEffect(); });
    if (TzSoundManager* sounds = Sounds()) {
        sounds->HitEffectSound();
    }
    found->UpdateScore(countScore, false);
    co_await ludo::Wait(0.03);
    Chair* seat = seatHandle.Get();
    Token* t = tokenHandle.Get();
    if (seat == nullptr || t == nullptr) {
        co_return;
    }
    if (ludo::ViewObject* layer = board.WaypointContainer.Get()) {
        t->LiftInto(*layer);
    }
    const std::int32_t from = data->tokenLastPosition;
    const std::int32_t to = data->tokenPosition;
    std::vector<ludo::Vec3> points;
    const auto add = [&points](const ludo::ViewObject* spot) {
        if (spot != nullptr) {
            points.push_back(spot->Position());
        }
    };
    ludo::Handle<ludo::ViewObject> target;
    // Squares are collected from start to target, both included, stopping at 0 for the yard, which
    // has no square. 12 to 8 gives five points; 3 to -1 gives squares 3, 2, 1 and 0 and then the
    // yard spot, also five.
    for (std::int32_t i = from; i >= (to >= 0 ? to : 0); --i) {
        Waypoint* square = seat->waypoint[static_cast<std::size_t>(i)].Get();
        add(square != nullptr ? &square->Object() : nullptr);
    }
    if (to >= 0) {
        if (Waypoint* square = seat->waypoint[static_cast<std::size_t>(to)].Get()) {
            target = square->Object().GetHandle();
        }
    } else {
        // final_Path holds the seat's yard spots, one per token index.
        target = seat->final_Path[static_cast<std::size_t>(data->tokenIndex)];
        add(target.Get());
    }
    // Run_Token returns without moving unless this flag is set first.
    t->run_Token = true;
    t->Run_Token(std::move(points), target, to);
    // This resets highlight, scale and tap state but leaves the running path tween alone. The
    // token's position keeps its old value until the move settles.
    StopToken(*seat);
}

ludo::Routine TokenMoves::MoveToken_KO(GamePlay& board) {
    if (::PlayerController* seats = board.playerController.Get()) {
        for (const auto& handle : seats->chairs) {
            Chair* seat = handle.Get();
            // A seat is judged by its own stored record, not by the message whose moves were just
            // played; without a record it is left as it is.
            if (seat == nullptr || !seat->data || !IsEmptyOrOut(*seat->data)) {
                continue;
            }
            for (const auto& tokenHandle : seat->token) {
                Token* t = tokenHandle.Get();
                if (t == nullptr) {
                    continue;
                }
                // The tokens are parked on square 0, with position and score zeroed, and hidden.
                // PlaceOn also ends a path move that is still running.
                if (Waypoint* start = seat->waypoint[0].Get()) {
                    t->PlaceOn(start->Object());
                }
                t->position = 0;
                t->score = 0;
                t->Object().SetActive(false);
            }
            seat->UpdateScore(seat->data->countScore, true);
        }
    }
    co_await ludo::NextFrame();
}

void TokenMoves::PlaceToken(Chair& seat, Token& token, std::int32_t position, std::int32_t tokenIndex) {
    // Position and index must be checked beforehand. Only the yard case sets the scale; on a
    // square the token keeps the scale it had.
    if (position == BoardTopology::kYard) {
        if (ludo::ViewObject* spot = seat.final_Path[static_cast<std::size_t>(tokenIndex)].Get()) {
            token.PlaceOn(*spot);
        }
        token.SetScale(Token::kYardScale);
    } else if (Waypoint* square = seat.waypoint[static_cast<std::size_t>(position)].Get()) {
        token.PlaceOn(square->Object());
    }
}

ludo::Routine TokenMoves::SetTokenDefault(GamePlay& board) {
    for (std::size_t i = 0; i < PlayerController::ExpectedChairCount; ++i) {
        ::PlayerController* seats = board.playerController.Get();
        // Controller and seat are looked up again on each pass, because the routine pauses for a
        // frame after a seat is done.
        Chair* seat = seats != nullptr ? seats->Seat(i) : nullptr;
        if (seat == nullptr || !seat->Object().ActiveSelf()) {
            continue;
        }
        const std::shared_ptr<Model::Chair> record = seat->data;
        if (!record) {
            continue;
        }
        const bool hidden = IsEmptyOrOut(*record);
        const std::vector<std::shared_ptr<Model::TokenList>> list = record->tokenList;
        // The place in tokenList serves as the token index here, while MovePlayers uses the
        // record's tokenIndex. The shorter list ends the loop: four tokens with two records leave
        // tokens 2 and 3 untouched.
        for (std::size_t index = 0; index < seat->token.size() && index < list.size(); ++index) {
            Token* t = seat->token[index].Get();
            const std::shared_ptr<Model::TokenList>& r = list[index];
            if (t == nullptr || !r || !CheckedPosition(r->tokenPosition, "position")) {
                continue;
            }
            PlaceToken(*seat, *t, r->tokenPosition, static_cast<std::int32_t>(index));
            t->position = r->tokenPosition;
            t->score = r->tokenScore;
            // Tokens of an empty or knocked-out seat are placed and scored like the others, then
            // hidden.
            t->Object().SetActive(!hidden);
        }
        seat->UpdateScore(record->countScore, true);
        co_await ludo::NextFrame();
    }
}

ludo::Routine TokenMoves::MovePlayers(GamePlay& board, Message pResponse) {
    // This is the only pause, so the plain seat and token pointers below are not held across a
    // wait.
    co_await ludo::NextFrame();
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    ::PlayerController* seats = board.playerController.Get();
    if (!table || seats == nullptr) {
        co_return;
    }
    const std::vector<std::shared_ptr<Model::Chair>> records = table->chairs;
    // Record i goes to seat i; the record's own index is not consulted, unlike in the score lookup
    // of MovePlayer.
    for (std::size_t i = 0; i < PlayerController::ExpectedChairCount && i < records.size(); ++i) {
        Chair* seat = seats->Seat(i);
        const std::shared_ptr<Model::Chair>& record = records[i];
        if (seat == nullptr || !record) {
            continue;
        }
        const auto place = [&](bool shown) {
            for (const auto& r : record->tokenList) {
                if (!r || !CheckedTokenIndex(r->tokenIndex) ||
                    !CheckedPosition(r->tokenPosition, "position")) {
                    continue;
                }
                Token* t = seat->token[static_cast<std::size_t>(r->tokenIndex)].Get();
                if (t == nullptr) {
                    continue;
                }
                if (shown) {
                    t->Object().SetActive(true);
                    PlaceToken(*seat, *t, r->tokenPosition, r->tokenIndex);
                } else {
                    // A hidden token goes to its yard spot whatever its record says, but the
                    // position field still takes the record's value.
                    if (ludo::ViewObject* spot =
                            seat->final_Path[static_cast<std::size_t>(r->tokenIndex)].Get()) {
                        t->PlaceOn(*spot);
                    }
                    t->SetScale(Token::kYardScale);
                }
                t->position = r->tokenPosition;
                t->score = r->tokenScore;
                if (!shown) {
                    t->Object().SetActive(false);
                }
            }
        };
        // "KnockOut" passes both this test and the next, so the order of the two blocks decides
        // how such a seat ends up; "None" passes only this one.
        if (IsEmptyOrOut(*record)) {
            place(false);
            seat->UpdateScore(0, true);
        }
        if (record->playerStatus != "None") {
            place(true);
            seat->UpdateScore(record->countScore, true);
        }
    }
}

void TokenMoves::StopToken(Chair& chair) {
    // A pending lift ends at once, both highlights go off, and the scale becomes 1.3 in the yard
    // or 1.0 elsewhere.
    for (const auto& handle : chair.token) {
        if (Token* t = handle.Get()) {
            t->IS_Active(false, false, &chair);
        }
    }
}
