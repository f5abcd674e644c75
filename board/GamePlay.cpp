/*
 * Plays game events on the board as coroutines put together from shared steps: ControlPlayer for
 * the seats, the TokenMoves forwarders for the tokens, DiceNumberHandeler for the strip and
 * ShowPoolPrize for the prize lines. An event handler drops a response without success before it
 * touches the board, then awaits its steps one by one, so that a step starts only when the one
 * before has ended. ShowDetailTurn chains several of them to rebuild a running game.
 * ResultCallback ends the game in two stages, the second run a second later by StopAllCourtine1f.
 */
#include "board/GamePlay.h"

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/LocalPlayer.h"
#include "app/MoneyFormater.h"
#include "board/Token.h"
#include "board/TokenMoves.h"

namespace {

using Model = RequestResponseModel;

// Null when the response has no packet or the packet no table, so callers need a single check.
std::shared_ptr<Model::TableModel> TableOf(const Model::Response& state) {
    return state.responsePacket ? state.responsePacket->tableModel : nullptr;
}

std::shared_ptr<Model::TableModel> TableOf(const std::shared_ptr<const Model::Response>& state) {
    return state ? TableOf(*state) : nullptr;
}

void DebugLine(const std::string& text) {
    GameManager::DebugLog(text);
}

// The state as the seats show it once a player has left: the same state, with the leaver's chair record
// replaced by a copy that is knocked out, with no score and no auto-played turns. The shared state and
// its chair records stay as the server sent them; the server's next state says the same for itself.
std::shared_ptr<const Model::Response> WithKnockedOut(const Model::Response& state, std::int32_t chairIndex) {
    // The packet and its table must be present; KnowOut checks both. Only the path down to the
    // changed chair is copied: if chair 2 of four leaves, the new table has its own record for 2
    // and shares the other three with the server's state. If no record has the index, the result
    // is a plain copy.
    auto packet = std::make_shared<Model::TableDetailResponse>(*state.responsePacket);
    auto table = std::make_shared<Model::TableModel>(*packet->tableModel);
    for (auto& record : table->chairs) {
        if (record && record->index == chairIndex) {
            auto left = std::make_shared<Model::Chair>(*record);
            left->playerStatus = "KnockOut";
            left->countScore = 0;
            left->autoPlayCount = 0;
            record = std::move(left);
            break;
        }
    }
    packet->tableModel = std::move(table);
    auto shown = std::make_shared<Model::Response>(state);
    shown->responsePacket = std::move(packet);
    return shown;
}

}  // namespace

void GamePlay::Awake() {
    tokenJumpSpeed = 0.2f;
    // A controller that is already wired is kept; the search among the children is only a
    // fallback.
    if (!playerController) {
        playerController = ludo::MakeHandle(Object().GetComponentInChildren<::PlayerController>(true));
    }
    // The leading :: is needed because inside GamePlay the plain name means the member function
    // DiceNumberHandeler.
    if (::DiceNumberHandeler* strip = diceNumberHandeler.Get()) {
        strip->Object().SetActive(false);
    }
}

void GamePlay::SetResultVisible(bool visible) {
    if (ludo::ViewObject* panel = result_Obj.Get()) {
        panel->SetActive(visible);
    }
}

// The message is taken by value, so the coroutine shares ownership of the state for as long as it
// waits. Without a seat controller it ends at once and the calling handler goes on with its next
// step.
ludo::Routine GamePlay::ControlPlayer(Message pResponse, bool isTimer) {
    if (::PlayerController* seats = playerController.Get()) {
        co_await seats->ControlPlayer(pResponse, isTimer);
    }
}

ludo::Routine GamePlay::TableDetailCallback(Message pResponse) {
    if (!pResponse->success) {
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
    // The strip is refreshed last, from the state as it stands after the wait for the seats.
    DiceNumberHandeler(*pResponse);
}

ludo::Routine GamePlay::GameStartCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, true);
    co_await SetTokenDefault();
}

ludo::Routine GamePlay::WaitingForGameCallback(Message pResponse) {
    if (pResponse->success) {
        co_await ControlPlayer(pResponse, false);
    }
}

ludo::Routine GamePlay::TakeSeatCallback(Message pResponse) {
    // Not a coroutine itself: it hands back the routine of WaitingForGameCallback, which updates
    // the seats and nothing else.
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::SeatTakenCallback(Message pResponse) {
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::SeatLeavedCallback(Message pResponse) {
    return WaitingForGameCallback(pResponse);
}

ludo::Routine GamePlay::DiceTurnCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MoveToken_KO();
    // SetTokenDefault runs only after MoveToken_KO has finished and one more second has passed.
    co_await ludo::Wait(1);
    co_await SetTokenDefault();
    DiceNumberHandeler(*pResponse);
}

ludo::Routine GamePlay::DiceRolledCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    // Unlike the two turn handlers, this one leaves the dice strip as it is.
    co_await MoveToken_KO();
}

ludo::Routine GamePlay::TokenTurnCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MoveToken_KO();
    DiceNumberHandeler(*pResponse);
}

ludo::Routine GamePlay::TokenPlayedCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    SetResultVisible(false);
    co_await ControlPlayer(pResponse, false);
    co_await MovePlayer(pResponse);
}

// The panel waits for the game's last move: a step per dice point and a little more.
ludo::Routine GamePlay::ResultCallback(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    // The dice value is read before the wait, so a message merged during the wait cannot change
    // how long it lasts.
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    std::int32_t dice = table ? table->diceNumber : 0;
    // 0 passes without a log line and means no move to wait for. Other values out of range are set
    // to 0, as a large one would hold the panel back: 600 at 0.2 seconds a step would take two
    // minutes.
    if (dice < 0 || dice > 6) {
        DebugLine("A dice value outside 1 to 6 was not waited for: " + std::to_string(dice));
        dice = 0;
    }
    // With a step time of 0.2, a dice value of 4 waits 0.8 + 0.5 = 1.3 seconds, and 0 waits 0.5.
    co_await ludo::Wait(tokenJumpSpeed * static_cast<float>(dice) + 0.5);
    co_await ControlPlayer(pResponse, false);
    SetResultVisible(true);
    // The locked pointer keeps the screen alive until ShowGameResult has finished; the seats and
    // tokens are stopped only after that.
    if (std::shared_ptr<GameResultScreen> screen = result.lock()) {
        co_await screen->ShowGameResult(*pResponse);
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
    // The later pass stops the seat controller's own routines, which are left running here, and
    // any seat routines started in the meantime.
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

ludo::Routine GamePlay::KnowOut(Message pResponse) {
    if (!pResponse->success) {
        co_return;
    }
    const std::shared_ptr<Model::TableDetailResponse> packet = pResponse->responsePacket;
    Message shown = pResponse;
    // An id of -1 means that no chair was left, and the state is then shown unchanged.
    if (packet && packet->tableModel && packet->whoLeftGameChairId != -1) {
        shown = WithKnockedOut(*pResponse, packet->whoLeftGameChairId);
    }
    if (::PlayerController* seats = playerController.Get()) {
        co_await seats->KnowOut(shown);
    }
}

// The running game is rebuilt as a game start and then handed to the turn handler as the turn the chairs
// show. Both are actions of this board's own copy of the state: the shared state keeps its own.
ludo::Routine GamePlay::ShowDetailTurn(Message message) {
    if (!message->success) {
        co_return;
    }
    // A shallow copy: `action` can be changed freely, while the packet and its table are still
    // those of the message.
    auto rebuilt = std::make_shared<Response>(*message);
    rebuilt->action = "GameStart";
    SetResultVisible(false);
    co_await ControlPlayer(rebuilt, true);
    co_await MovePlayers(rebuilt);
    // Must run while the action is still "GameStart", since ShowPoolPrize does not set the prize
    // lines for a turn action.
    co_await ShowPoolPrize(rebuilt, true);
    co_await ludo::Wait(0.1);
    co_await TableDetailCall(rebuilt);
    if (const std::shared_ptr<Model::TableModel> table = TableOf(*rebuilt)) {
        // The last chair with a turn status decides: "DiceTurn" on chair 0 and "TokenTurn" on
        // chair 2 give "TokenTurn". If no chair has one, the action stays "GameStart".
        for (const auto& record : table->chairs) {
            if (record && record->playerStatus == "TokenTurn") {
                rebuilt->action = "TokenTurn";
            } else if (record && record->playerStatus == "DiceTurn") {
                rebuilt->action = "DiceTurn";
            }
        }
    }
    // Called for a dice turn as well. It runs ControlPlayer a second time, now with the turn's
    // action and without the timer flag.
    co_await TokenTurnCallback(rebuilt);
}

ludo::Routine GamePlay::TableDetailCall(Message pResponse) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    ::PlayerController* seats = playerController.Get();
    if (table && seats != nullptr) {
        // Seats and records are paired by position, not by the record's index, and the shorter
        // list sets the end: four seats and two records update seats 0 and 1.
        for (std::size_t i = 0; i < seats->chairs.size() && i < table->chairs.size(); ++i) {
            Chair* seat = seats->chairs[i].Get();
            if (seat != nullptr && table->chairs[i]) {
                seat->UpdateScore(table->chairs[i]->countScore, false);
            }
        }
    }
    // Waits even when there was nothing to update, so the caller's timing does not depend on the
    // table.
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

void GamePlay::DiceNumberHandeler(const Response& pResponse) {
    ::DiceNumberHandeler* strip = diceNumberHandeler.Get();
    if (strip == nullptr) {
        return;
    }
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    const LocalPlayer me = LocalPlayer::NamedBy(LocalPlayer::Record::Login);
    // An empty id is nobody's: it must not find the first empty seat.
    const std::shared_ptr<Model::Chair> mine =
        table && !me.Id().empty() ? table->GetChairByPlayerId(me.Id()) : nullptr;
    if (mine && mine->preDefinedStrategyDiceMoves && !mine->preDefinedStrategyDiceMoves->empty()) {
        strip->Object().SetActive(true);
        strip->ShowData(*mine->preDefinedStrategyDiceMoves);
    } else {
        // Covers a missing table, player or list as well as an empty list. ShowData would leave
        // the old picture in the start cell for an empty list, so the strip is hidden instead.
        strip->Object().SetActive(false);
    }
}

void GamePlay::ShowPrizeLine(const ludo::Handle<ludo::TextLabel>& line, bool shown, const std::string& text) {
    if (ludo::TextLabel* label = line.Get()) {
        label->Object().SetActive(shown);
        // A hidden line keeps its old text, and the text argument is ignored.
        if (shown) {
            label->text = text;
        }
    }
}

// A winner count whose percentages did not all come shows the one prize line rather than made-up shares.
ludo::Routine GamePlay::ShowPoolPrize(Message pResponse, bool isRun) {
    const std::shared_ptr<Model::TableModel> table = TableOf(pResponse);
    // When a condition fails the lines stay as they are, and the routine still takes its one
    // frame.
    if (pResponse->success && isRun && table) {
        const std::string& action = pResponse->action;
        if (action == "GameStart" || action == "TableDetail") {
            const double pool = table->gamePoolPrize;
            const std::shared_ptr<Model::TableConfig> config = table->tableConfig;
            const std::int32_t winners = config ? config->totalNumberOfWinners : 0;
            const std::vector<float> shares =
                config ? config->everyWinnerWinningPercentage : std::vector<float>{};
            // Does not check `place`; the size test below must hold before it is called. A pool of
            // 200 with a share of 30 passes 200 * 30 / 100 = 60 to the converter.
            const auto share = [&](std::size_t place) {
                return MoneyFormater::Converter(pool * static_cast<double>(shares[place]) / 100);
            };
            // One winner, more than three, or a missing config (which counts as 0 winners) all
            // fall through to the single line with the whole pool.
            if ((winners == 3 || winners == 2) && shares.size() >= static_cast<std::size_t>(winners)) {
                ShowPrizeLine(poolPrize_Text_1, true, "1st Prize \u20B9" + share(0));
                ShowPrizeLine(poolPrize_Text_2, true, "2nd Prize \u20B9" + share(1));
                if (winners == 3) {
                    ShowPrizeLine(poolPrize_Text_3, true, "3rd Prize \u20B9" + share(2));
                } else {
                    // With two winners the third line is hidden, as it may still be showing from
                    // an earlier game.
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
                    // Only the text is emptied; whether the line is active does not change, and
                    // the next start sets both.
                    label->text.clear();
                }
            }
        }
    }
    // The routine's only wait: callers resume a frame later whichever branch was taken.
    co_await ludo::NextFrame();
}

ludo::Routine GamePlay::MovePlayer(Message pResponse) {
    // This and the forwarders below hand back the TokenMoves routine itself, so a caller awaits
    // the move directly. The message pointer is moved on because it is not used here again.
    return TokenMoves::MovePlayer(*this, std::move(pResponse));
}

ludo::Routine GamePlay::MoveToken_ForWord(std::shared_ptr<const Model::TokenMovement> data,
                                          std::int32_t countScore) {
    return TokenMoves::MoveToken_ForWord(*this, std::move(data), countScore);
}

ludo::Routine GamePlay::MoveToken_BackWord(std::shared_ptr<const Model::TokenMovement> data,
                                           std::int32_t countScore) {
    return TokenMoves::MoveToken_BackWord(*this, std::move(data), countScore);
}

ludo::Routine GamePlay::MoveToken_KO() {
    return TokenMoves::MoveToken_KO(*this);
}

ludo::Routine GamePlay::SetTokenDefault() {
    return TokenMoves::SetTokenDefault(*this);
}

ludo::Routine GamePlay::MovePlayers(Message pResponse) {
    return TokenMoves::MovePlayers(*this, std::move(pResponse));
}

void GamePlay::StopToken(Chair& chair) {
    TokenMoves::StopToken(chair);
}

void GamePlay::CloseHitEffect() {
    // The object is only switched off, so its handle stays usable for showing the effect again.
    if (ludo::ViewObject* effect = homeEffect.Get()) {
        effect->SetActive(false);
    }
}
