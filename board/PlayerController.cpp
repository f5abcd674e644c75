/*
 * Turns each table state into what the seats and the mode counter show. ControlPlayer is the main
 * path: it refreshes the counter in the mode an earlier state chose, then either shows the result
 * or repaints the seats, choosing the mode first on GameStart and TableDetail. isCount and isTimer
 * carry that mode from one state to the next. KnowOut is a narrower pass that updates the
 * knocked-out seats and also hides their tokens.
 */
#include "board/PlayerController.h"

#include <memory>

#include "board/Token.h"

namespace {

using Model = RequestResponseModel;

// What one seat shows for one state. The first three go into Chair::SetData; `rolled` instead
// triggers a separate DiceRolled call.
struct TurnFlags {
    bool isTurn = false;
    bool isTokenTurn = false;
    bool isTokenPlay = false;
    bool rolled = false;
};

// Combines the action of the whole state with the status of one seat, and sets at most one flag.
// TableDetail is read from the status alone, while the other actions need a matching pair:
// "DiceRolled" with a seat in "DiceTurn" sets `rolled`, and an unmatched pair leaves all flags
// off.
TurnFlags FlagsFor(const std::string& action, const std::string& status) {
    if (action == "TableDetail") {
        return {status == "DiceTurn", status == "TokenTurn", false, false};
    }
    if (action == "DiceTurn" && status == "DiceTurn") {
        return {true, false, false, false};
    }
    if (action == "DiceRolled" && status == "DiceTurn") {
        return {false, false, false, true};
    }
    if (action == "TokenTurn" && status == "TokenTurn") {
        return {false, true, false, false};
    }
    // This test is negative, so several seats can get isTokenPlay from the same state.
    if (action == "TokenPlayed" && status != "TokenPlayed") {
        return {false, false, true, false};
    }
    return {};
}

Chair::TimePair TurnTime(const Model::TableModel& table) {
    if (!table.tableTurnTimer) {
        return {0, 0};
    }
    return {table.tableTurnTimer->counter, table.tableTurnTimer->countDown};
}

}  // namespace

// The counter stays hidden until ChooseMode finds a mode that needs it.
void PlayerController::Awake() {
    isCount = false;
    isTimer = false;
    ShowCounter(false);
}

Chair* PlayerController::Seat(std::size_t index) const {
    return index < chairs.size() ? chairs[index].Get() : nullptr;
}

// Searches by the server's number, which need not equal the position in `chairs`; the first match
// wins.
Chair* PlayerController::SeatOfChair(std::int32_t chairIndex) const {
    for (const auto& handle : chairs) {
        if (Chair* seat = handle.Get(); seat != nullptr && seat->chairIndex == chairIndex) {
            return seat;
        }
    }
    return nullptr;
}

void PlayerController::ShowCounter(bool shown) {
    if (CountAndTimer* counter = countAndTime_Obj.Get()) {
        counter->Object().SetActive(shown);
    }
}

// Updates the value for a mode that is already chosen and does not change visibility. The counter
// shows what is left: a limit of 20 with 5 rounds completed shows 15.
void PlayerController::RefreshCounter(const Model::TableModel& table, bool timerArgument) {
    CountAndTimer* counter = countAndTime_Obj.Get();
    if (!table.tableConfig || counter == nullptr) {
        return;
    }
    if (isCount) {
        counter->ShowCount(table.tableConfig->limitValue - table.roundCompleted);
    } else if (isTimer && timerArgument) {
        counter->ShowTimer(table.tableConfig->limitValue - table.completedTimeInSeconds, true);
    }
}

void PlayerController::ChooseMode(const Model::TableModel& table, bool timerArgument) {
    // Before play starts, or without a configuration, the mode and the counter stay as they were.
    if (table.tableStatus == "WaitingForGame" || table.tableStatus == "WaitingForPlayer" ||
        !table.tableConfig) {
        return;
    }
    const Model::TableConfig& config = *table.tableConfig;
    limit = config.limit;
    CountAndTimer* counter = countAndTime_Obj.Get();
    if (limit == "StrategyMode" || limit == "TurnLimit") {
        isCount = true;
        ShowCounter(true);
        if (counter != nullptr) {
            counter->ShowCount(config.limitValue - table.roundCompleted);
        }
    } else if (limit == "TimeLimit") {
        // The mode is remembered even when timerArgument is false; the counter is then neither
        // shown nor set here.
        isTimer = true;
        if (counter != nullptr && timerArgument) {
            ShowCounter(true);
            counter->ShowTimer(config.limitValue - table.completedTimeInSeconds, true);
        }
    } else {
        // Any other limit has nothing to count, so the flags left by an earlier mode are cleared
        // along with the display.
        isCount = false;
        isTimer = false;
        ShowCounter(false);
    }
}

void PlayerController::ShowSeats(const Model::Response& state, const Model::TableModel& table) {
    const Chair::TimePair time = TurnTime(table);
    const std::int32_t dice = table.diceNumber;
    // The list is held for the whole walk: a seat keeps its record, whatever later merges do to the list.
    const std::vector<std::shared_ptr<Model::Chair>> records = table.chairs;
    // Record i belongs to seat i by position, and the shorter list ends the walk. A seat without a
    // record keeps what it shows.
    for (std::size_t i = 0; i < chairs.size() && i < records.size(); ++i) {
        Chair* seat = chairs[i].Get();
        const std::shared_ptr<Model::Chair>& record = records[i];
        if (seat == nullptr || !record) {
            continue;
        }
        if (record->playerStatus == "None") {
            seat->Object().SetActive(false);
            continue;
        }
        seat->Object().SetActive(true);
        // A knocked-out seat stays visible with its turn flags off, and skips the first and last
        // to act marks that FinalData receives.
        if (record->playerStatus == "KnockOut") {
            seat->SetData(false, false, false, false, time, dice, record, true);
            continue;
        }
        const TurnFlags flags = FlagsFor(state.action, record->playerStatus);
        seat->SetData(true, flags.isTurn, flags.isTokenTurn, flags.isTokenPlay, time, dice, record, false);
        if (flags.rolled) {
            // Called after SetData, so the seat already has this state's record when the roll is
            // shown.
            seat->DiceRolled(dice);
        }
        seat->FinalData(table.firstToActChairId, table.lastToActChairId);
    }
}

ludo::Routine PlayerController::ControlPlayer(std::shared_ptr<const Model::Response> pResponse,
                                              bool timerArgument) {
    // Even with nothing to show the routine gives up one frame, as it does on its normal path.
    if (!pResponse) {
        co_await ludo::NextFrame();
        co_return;
    }
    const std::shared_ptr<Model::TableDetailResponse> packet = pResponse->responsePacket;
    const std::shared_ptr<Model::TableModel> table = packet ? packet->tableModel : nullptr;
    if (pResponse->success && table) {
        // Runs before ChooseMode, so it works with the mode set by earlier states; a mode chosen
        // below sets its own starting value.
        RefreshCounter(*table, timerArgument);
        if (pResponse->action == "Result") {
            if (CountAndTimer* counter = countAndTime_Obj.Get()) {
                counter->ResultShow();
            }
            // With both flags off, states after the result no longer refresh the counter until
            // ChooseMode picks a mode again.
            isCount = false;
            isTimer = false;
        } else {
            if (pResponse->action == "GameStart" || pResponse->action == "TableDetail") {
                ChooseMode(*table, timerArgument);
            }
            ShowSeats(*pResponse, *table);
        }
    }
    co_await ludo::NextFrame();
}

// Applies just the knock-outs of a state; seats with any other status are left untouched, as are
// the counter and the mode.
ludo::Routine PlayerController::KnowOut(std::shared_ptr<const Model::Response> pResponse) {
    const std::shared_ptr<Model::TableDetailResponse> packet =
        pResponse ? pResponse->responsePacket : nullptr;
    const std::shared_ptr<Model::TableModel> table = packet ? packet->tableModel : nullptr;
    if (table) {
        const Chair::TimePair time = TurnTime(*table);
        const std::vector<std::shared_ptr<Model::Chair>> records = table->chairs;
        for (std::size_t i = 0; i < chairs.size() && i < records.size(); ++i) {
            Chair* seat = chairs[i].Get();
            const std::shared_ptr<Model::Chair>& record = records[i];
            if (seat == nullptr || !record || record->playerStatus != "KnockOut") {
                continue;
            }
            seat->Object().SetActive(true);
            seat->SetData(false, false, false, false, time, table->diceNumber, record, true);
            // ControlPlayer gives a knocked-out seat the same SetData call but leaves its tokens
            // alone; hiding them happens here.
            for (const auto& handle : seat->token) {
                if (Chair::Token* t = handle.Get()) {
                    t->Object().SetActive(false);
                }
            }
        }
    }
    co_await ludo::NextFrame();
}
