#include "board/GamePlay.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/MoneyFormater.h"
#include "board/Token.h"
#include "board/Waypoint.h"
#include "board/topology/BoardTopology.h"
#include "device/TzSoundManager.h"
#include "platform/engine/Tweens.h"

namespace {

using Model = RequestResponseModel;
using ludo::BoardTopology;

std::shared_ptr<Model::TableModel> TableOf(const Model::Response& state) {
    return state.responsePacket ? state.responsePacket->tableModel : nullptr;
}

bool IsEmptyOrOut(const Model::Chair& record) {
    return record.playerStatus == "None" || record.playerStatus == "KnockOut";
}

bool IsNoLimit() {
    const GameManager* root = GameManager::Instance;
    return root != nullptr && root->gameInfo_responnse && root->gameInfo_responnse->gameType == "NoLimit";
}

void DebugLine(const std::string& text) {
    GameManager::DebugLog(text);
}

// The record's position, checked: -1 to 56, or no position at all.
bool CheckedPosition(std::int32_t position, const char* what) {
    if (BoardTopology::IsValidPosition(position)) {
        return true;
    }
    DebugLine(std::string("A token ") + what + " outside -1 to 56 was skipped: " + std::to_string(position));
    return false;
}

bool CheckedTokenIndex(std::int32_t tokenIndex) {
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

void GamePlay::Awake() {
    tokenJumpSpeed = 0.2f;
    if (!playerController) {
        playerController = ludo::MakeHandle(Object().GetComponentInChildren<::PlayerController>(true));
    }
    if (::DiceNumberHandeler* strip = diceNumberHandeler.Get()) {
        strip->Object().SetActive(false);
    }
}

void GamePlay::SetResultVisible(bool visible) {
    if (ludo::ViewObject* panel = result_Obj.Get()) {
        panel->SetActive(visible);
    }
}

ludo::Routine GamePlay::ControlPlayer(Response& pResponse, bool isTimer) {
    if (::PlayerController* seats = playerController.Get()) {
        co_await seats->ControlPlayer(pResponse, isTimer);
    }
}

ludo::Routine GamePlay::TableDetailCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    co_await ControlPlayer(pResponse, false);
    UpdateScoreAll();
    if (::PlayerController* seats = playerController.Get()) {
        for (const auto& handle : seats->chairs) {
            if (Chair* seat = handle.Get()) {
                seat->SetDice();
            }
        }
    }
    DiceNumberHandeler(pResponse);
}

ludo::Routine GamePlay::GameStartCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, true);
    co_await SetTokenDefault();
}

ludo::Routine GamePlay::WaitingForGameCallback(Response& pResponse) {
    if (pResponse.success) {
        co_await ControlPlayer(pResponse, false);
    }
}

ludo::Routine GamePlay::TakeSeatCallback(Response& pResponse) {
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::SeatTakenCallback(Response& pResponse) {
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::SeatLeavedCallback(Response& pResponse) {
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::DiceTurnCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MoveToken_KO();
    co_await ludo::Wait(1);
    co_await SetTokenDefault();
    DiceNumberHandeler(pResponse);
}

ludo::Routine GamePlay::DiceRolledCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MoveToken_KO();
}

ludo::Routine GamePlay::TokenTurnCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MoveToken_KO();
    DiceNumberHandeler(pResponse);
}

ludo::Routine GamePlay::TokenPlayedCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MovePlayer(pResponse);
}

// The panel waits for the game's last move: a step per dice point and a little more.
ludo::Routine GamePlay::ResultCallback(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    std::int32_t dice = table ? table->diceNumber : 0;
    if (dice < 0 || dice > 6) {
        DebugLine("A dice value outside 1 to 6 was not waited for: " + std::to_string(dice));
        dice = 0;
    }
    co_await ludo::Wait(tokenJumpSpeed * static_cast<float>(dice) + 0.5);
    co_await ControlPlayer(pResponse, false);
    SetResultVisible(true);
    if (std::shared_ptr<GameResultScreen> screen = result.lock()) {
        co_await screen->ShowGameResult(pResponse);
    }
    if (::PlayerController* seats = playerController.Get()) {
        for (const auto& handle : seats->chairs) {
            Chair* seat = handle.Get();
            if (seat == nullptr) {
                continue;
            }
            seat->StopRoutines();
            seat->CancelInvoke();
            seat->SetDice();
            for (const auto& tokenHandle : seat->token) {
                if (Token* t = tokenHandle.Get()) {
                    t->CancelInvoke();
                    t->StopAllRoutines();
                    t->Object().SetActive(false);
                }
            }
        }
    }
    if (GameManager* root = GameManager::Instance) {
        root->isSeatTaken = false;
    }
    Invoke("StopAllCourtine1f", 1, [this] { StopAllCourtine1f(); });
}

void GamePlay::StopAllCourtine1f() {
    if (::PlayerController* seats = playerController.Get()) {
        seats->StopAllRoutines();
        for (const auto& handle : seats->chairs) {
            if (Chair* seat = handle.Get()) {
                seat->StopRoutines();
            }
        }
    }
}

ludo::Routine GamePlay::KnowOut(Response& pResponse) {
    if (!pResponse.success) {
        co_return;
    }
    const std::shared_ptr<Model::TableDetailResponse> packet = pResponse.responsePacket;
    const std::shared_ptr<Model::TableModel> table = packet ? packet->tableModel : nullptr;
    if (packet && table && packet->whoLeftGameChairId != -1) {
        for (const auto& record : table->chairs) {
            if (record && record->index == packet->whoLeftGameChairId) {
                record->playerStatus = "KnockOut";
                record->countScore = 0;
                record->autoPlayCount = 0;
                break;
            }
        }
    }
    if (::PlayerController* seats = playerController.Get()) {
        co_await seats->KnowOut(pResponse);
    }
}

ludo::Routine GamePlay::ShowDetailTurn(Response& message) {
    if (!message.success) {
        co_return;
    }
    message.action = "GameStart";
    SetResultVisible(false);
    co_await ControlPlayer(message, true);
    co_await MovePlayers(message);
    co_await ShowPoolPrize(message, true);
    co_await ludo::Wait(0.1);
    co_await TableDetailCall(message);
    if (const std::shared_ptr<Model::TableModel> table = TableOf(message)) {
        for (const auto& record : table->chairs) {
            if (record && record->playerStatus == "TokenTurn") {
                message.action = "TokenTurn";
            } else if (record && record->playerStatus == "DiceTurn") {
                message.action = "DiceTurn";
            }
        }
    }
    co_await TokenTurnCallback(message);
}

ludo::Routine GamePlay::TableDetailCall(Response& pResponse) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    ::PlayerController* seats = playerController.Get();
    if (table && seats != nullptr) {
        for (std::size_t i = 0; i < seats->chairs.size() && i < table->chairs.size(); ++i) {
            Chair* seat = seats->chairs[i].Get();
            if (seat != nullptr && table->chairs[i]) {
                seat->UpdateScore(table->chairs[i]->countScore, false);
            }
        }
    }
    co_await ludo::Wait(0.1);
}

void GamePlay::UpdateScoreAll() {
    if (::PlayerController* seats = playerController.Get()) {
        for (const auto& handle : seats->chairs) {
            if (Chair* seat = handle.Get()) {
                seat->UpdateScore(0, false);
            }
        }
    }
}

void GamePlay::DiceNumberHandeler(Response& pResponse) {
    ::DiceNumberHandeler* strip = diceNumberHandeler.Get();
    if (strip == nullptr) {
        return;
    }
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    const GameManager* root = GameManager::Instance;
    const std::string me =
        root != nullptr && root->tempLoginResponse ? root->tempLoginResponse->playerId : "";
    // An empty id is nobody's: it must not find the first empty seat.
    const std::shared_ptr<Model::Chair> mine = table && !me.empty() ? table->GetChairByPlayerId(me) : nullptr;
    if (mine && mine->preDefinedStrategyDiceMoves && !mine->preDefinedStrategyDiceMoves->empty()) {
        strip->Object().SetActive(true);
        strip->ShowData(*mine->preDefinedStrategyDiceMoves);
    } else {
        strip->Object().SetActive(false);
    }
}

void GamePlay::ShowPrizeLine(const ludo::Handle<ludo::TextLabel>& line, bool shown, const std::string& text) {
    if (ludo::TextLabel* label = line.Get()) {
        label->Object().SetActive(shown);
        if (shown) {
            label->text = text;
        }
    }
}

// A winner count whose percentages did not all come shows the one prize line rather than made-up shares.
ludo::Routine GamePlay::ShowPoolPrize(Response& pResponse, bool isRun) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    if (pResponse.success && isRun && table) {
        const std::string& action = pResponse.action;
        if (action == "GameStart" || action == "TableDetail") {
            const double pool = table->gamePoolPrize;
            const std::shared_ptr<Model::TableConfig> config = table->tableConfig;
            const std::int32_t winners = config ? config->totalNumberOfWinners : 0;
            const std::vector<float> shares =
                config ? config->everyWinnerWinningPercentage : std::vector<float>{};
            const auto share = [&](std::size_t place) {
                return MoneyFormater::Converter(pool * static_cast<double>(shares[place]) / 100);
            };
            if ((winners == 3 || winners == 2) && shares.size() >= static_cast<std::size_t>(winners)) {
                ShowPrizeLine(poolPrize_Text_1, true, "1st Prize \u20B9" + share(0));
                ShowPrizeLine(poolPrize_Text_2, true, "2nd Prize \u20B9" + share(1));
                if (winners == 3) {
                    ShowPrizeLine(poolPrize_Text_3, true, "3rd Prize \u20B9" + share(2));
                } else {
                    ShowPrizeLine(poolPrize_Text_3, false, "");
                }
            } else {
                ShowPrizeLine(poolPrize_Text_1, true, "Prize \u20B9" + MoneyFormater::Converter(pool));
                ShowPrizeLine(poolPrize_Text_2, false, "");
                ShowPrizeLine(poolPrize_Text_3, false, "");
            }
        } else if (action == "Result") {
            for (const auto* line : {&poolPrize_Text_1, &poolPrize_Text_2, &poolPrize_Text_3}) {
                if (ludo::TextLabel* label = line->Get()) {
                    label->text.clear();
                }
            }
        }
    }
    co_await ludo::NextFrame();
}

Chair* GamePlay::SeatOf(std::int32_t chairIndex) const {
    ::PlayerController* seats = playerController.Get();
    return seats != nullptr ? seats->SeatOfChair(chairIndex) : nullptr;
}

GamePlay::Token* GamePlay::MovingToken(const Model::TokenMovement& data, Chair** seat) const {
    *seat = SeatOf(data.chairIndex);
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

ludo::Routine GamePlay::MovePlayer(Response& pResponse) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    if (!table) {
        co_return;
    }
    // This message's moves and chairs, whatever later messages bring while they play.
    const std::vector<std::shared_ptr<Model::TokenMovement>> moves = table->tokenMovements;
    const std::vector<std::shared_ptr<Model::Chair>> records = table->chairs;
    const auto scoreOf = [&records](std::int32_t chairIndex) {
        for (const auto& record : records) {
            if (record && record->index == chairIndex) {
                return record->countScore;
            }
        }
        return std::int32_t{0};
    };
    for (const auto& move : moves) {
        if (move && move->tokenLastPosition < move->tokenPosition) {
            co_await MoveToken_ForWord(move, scoreOf(move->chairIndex));
        }
    }
    for (const auto& move : moves) {
        if (move && move->tokenPosition < move->tokenLastPosition) {
            co_await MoveToken_BackWord(move, scoreOf(move->chairIndex));
        }
    }
    co_await MoveToken_KO();
}

ludo::Routine GamePlay::MoveToken_ForWord(std::shared_ptr<const Model::TokenMovement> data,
                                          std::int32_t countScore) {
    Chair* found = nullptr;
    Token* moving = data ? MovingToken(*data, &found) : nullptr;
    if (moving == nullptr) {
        co_return;
    }
    const ludo::Handle<Chair> seatHandle = ludo::MakeHandle(found);
    const ludo::Handle<Token> tokenHandle = ludo::MakeHandle(moving);
    moving->Object().SetActive(true);
    if (ludo::ViewObject* layer = WaypointContainer.Get()) {
        moving->LiftInto(*layer);
    }
    moving->score = data->tokenScore;
    StopToken(*found);
    const std::int32_t last = data->tokenPosition;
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
            ludo::Tweens::Kill(object);
            ludo::Tweens::Jump(object, target, tokenJumpSpeed * worldUnit, 1, tokenJumpSpeed)
                .OnComplete(object, [&object, target] { ludo::Tweens::Move(object, target, 0.2); });
        }
        co_await ludo::Wait(tokenJumpSpeed);
        if (Chair* flashing = seatHandle.Get(); flashing != nullptr && flashing->waypoint[j]) {
            flashing->waypoint[static_cast<std::size_t>(j)]->ActiveBack(flashing->color);
        }
    }
    if (Token* t = tokenHandle.Get()) {
        t->position = last;
    }
    co_await ludo::Wait(0.2);
    Chair* seat = seatHandle.Get();
    Token* t = tokenHandle.Get();
    if (seat == nullptr || t == nullptr) {
        co_return;
    }
    if (Waypoint* square = seat->waypoint[static_cast<std::size_t>(last)].Get()) {
        t->PlaceOn(square->Object());
    }
    if (last == BoardTopology::kFinish && !IsNoLimit()) {
        if (ludo::ViewObject* effect = homeEffect.Get()) {
            effect->SetActive(true);
        }
        if (ludo::TextLabel* label = homeEffect_Text.Get()) {
            label->text = "+56";
        }
        Invoke("CloseHitEffect", 2, [this] { CloseHitEffect(); });
        if (TzSoundManager* sounds = Sounds()) {
            sounds->HomeEffectSound();
        }
    }
    seat->UpdateScore(countScore, false);
}

// The knocked-back token travels on by itself: the routine ends once the path move has started.
ludo::Routine GamePlay::MoveToken_BackWord(std::shared_ptr<const Model::TokenMovement> data,
                                           std::int32_t countScore) {
    Chair* found = nullptr;
    Token* moving = data ? MovingToken(*data, &found) : nullptr;
    if (moving == nullptr) {
        co_return;
    }
    const ludo::Handle<Chair> seatHandle = ludo::MakeHandle(found);
    const ludo::Handle<Token> tokenHandle = ludo::MakeHandle(moving);
    moving->Object().SetActive(true);
    moving->run_Token = false;
    moving->score = data->tokenScore;
    Invoke("CloseHitEffect", 2, [this] { CloseHitEffect(); });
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
    if (ludo::ViewObject* layer = WaypointContainer.Get()) {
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
    for (std::int32_t i = from; i >= (to >= 0 ? to : 0); --i) {
        Waypoint* square = seat->waypoint[static_cast<std::size_t>(i)].Get();
        add(square != nullptr ? &square->Object() : nullptr);
    }
    if (to >= 0) {
        if (Waypoint* square = seat->waypoint[static_cast<std::size_t>(to)].Get()) {
            target = square->Object().GetHandle();
        }
    } else {
        target = seat->final_Path[static_cast<std::size_t>(data->tokenIndex)];
        add(target.Get());
    }
    t->run_Token = true;
    t->Run_Token(std::move(points), target, to);
    StopToken(*seat);
}

ludo::Routine GamePlay::MoveToken_KO() {
    if (::PlayerController* seats = playerController.Get()) {
        for (const auto& handle : seats->chairs) {
            Chair* seat = handle.Get();
            if (seat == nullptr || !seat->data || !IsEmptyOrOut(*seat->data)) {
                continue;
            }
            for (const auto& tokenHandle : seat->token) {
                Token* t = tokenHandle.Get();
                if (t == nullptr) {
                    continue;
                }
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

void GamePlay::PlaceToken(Chair& seat, Token& token, std::int32_t position, std::int32_t tokenIndex) {
    if (position == BoardTopology::kYard) {
        if (ludo::ViewObject* spot = seat.final_Path[static_cast<std::size_t>(tokenIndex)].Get()) {
            token.PlaceOn(*spot);
        }
        token.SetScale(Token::kYardScale);
    } else if (Waypoint* square = seat.waypoint[static_cast<std::size_t>(position)].Get()) {
        token.PlaceOn(square->Object());
    }
}

ludo::Routine GamePlay::SetTokenDefault() {
    for (std::size_t i = 0; i < PlayerController::ExpectedChairCount; ++i) {
        ::PlayerController* seats = playerController.Get();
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
        for (std::size_t index = 0; index < seat->token.size() && index < list.size(); ++index) {
            Token* t = seat->token[index].Get();
            const std::shared_ptr<Model::TokenList>& r = list[index];
            if (t == nullptr || !r || !CheckedPosition(r->tokenPosition, "position")) {
                continue;
            }
            PlaceToken(*seat, *t, r->tokenPosition, static_cast<std::int32_t>(index));
            t->position = r->tokenPosition;
            t->score = r->tokenScore;
            t->Object().SetActive(!hidden);
        }
        seat->UpdateScore(record->countScore, true);
        co_await ludo::NextFrame();
    }
}

ludo::Routine GamePlay::MovePlayers(Response& pResponse) {
    co_await ludo::NextFrame();
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    ::PlayerController* seats = playerController.Get();
    if (!table || seats == nullptr) {
        co_return;
    }
    const std::vector<std::shared_ptr<Model::Chair>> records = table->chairs;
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

void GamePlay::StopToken(Chair& chair) {
    for (const auto& handle : chair.token) {
        if (Token* t = handle.Get()) {
            t->IS_Active(false, false, &chair);
        }
    }
}

void GamePlay::CloseHitEffect() {
    if (ludo::ViewObject* effect = homeEffect.Get()) {
        effect->SetActive(false);
    }
}
