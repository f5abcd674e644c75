#pragma once

#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The board controller as the game's dispatcher sees it: one routine per kind of table event, each
// given the merged table state (which later messages may change while the routine runs), the seat
// owner's ControlPlayer and the result panel. The board controller of the game scene implements it.
class GamePlayEvents {
  public:
    using Response = RequestResponseModel::Response;

    virtual ~GamePlayEvents() = default;

    virtual ludo::Routine TableDetailCallback(Response& message) = 0;
    virtual ludo::Routine GameStartCallback(Response& message) = 0;
    virtual ludo::Routine DiceTurnCallback(Response& message) = 0;
    virtual ludo::Routine DiceRolledCallback(Response& message) = 0;
    virtual ludo::Routine TokenTurnCallback(Response& message) = 0;
    virtual ludo::Routine TokenPlayedCallback(Response& message) = 0;
    virtual ludo::Routine ResultCallback(Response& message) = 0;
    virtual ludo::Routine KnowOut(Response& message) = 0;
    virtual ludo::Routine TakeSeatCallback(Response& message) = 0;
    virtual ludo::Routine SeatTakenCallback(Response& message) = 0;
    virtual ludo::Routine SeatLeavedCallback(Response& message) = 0;
    virtual ludo::Routine WaitingForGameCallback(Response& message) = 0;
    virtual ludo::Routine ShowDetailTurn(Response& message) = 0;
    virtual ludo::Routine ShowPoolPrize(Response& message, bool isRun) = 0;
    // PlayerController::ControlPlayer of the board's seat owner.
    virtual ludo::Routine ControlPlayer(Response& message, bool isTimer) = 0;
    // Shows or hides the result panel (result_Obj).
    virtual void SetResultVisible(bool visible) = 0;
};
