#pragma once

#include <memory>

#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The board controller as the game's dispatcher sees it: one routine per kind of table event, each
// given the merged table state as it was when its message arrived, the seat owner's ControlPlayer and
// the result panel. The board controller of the game scene implements it.
//
// A routine holds its own reference to that state. Later messages that merge in place change what it
// reads, as the records are shared; a table detail that replaces the state as a whole does not, so a
// routine that waits finishes with the state it began with. The board never writes into the state:
// what it changes for itself it keeps as a value of its own.
class GamePlayEvents {
  public:
    using Response = RequestResponseModel::Response;
    using Message = std::shared_ptr<const Response>;

    virtual ~GamePlayEvents() = default;

    virtual ludo::Routine TableDetailCallback(Message message) = 0;
    virtual ludo::Routine GameStartCallback(Message message) = 0;
    virtual ludo::Routine DiceTurnCallback(Message message) = 0;
    virtual ludo::Routine DiceRolledCallback(Message message) = 0;
    virtual ludo::Routine TokenTurnCallback(Message message) = 0;
    virtual ludo::Routine TokenPlayedCallback(Message message) = 0;
    virtual ludo::Routine ResultCallback(Message message) = 0;
    virtual ludo::Routine KnowOut(Message message) = 0;
    virtual ludo::Routine TakeSeatCallback(Message message) = 0;
    virtual ludo::Routine SeatTakenCallback(Message message) = 0;
    virtual ludo::Routine SeatLeavedCallback(Message message) = 0;
    virtual ludo::Routine WaitingForGameCallback(Message message) = 0;
    virtual ludo::Routine ShowDetailTurn(Message message) = 0;
    virtual ludo::Routine ShowPoolPrize(Message message, bool isRun) = 0;
    // PlayerController::ControlPlayer of the board's seat owner.
    virtual ludo::Routine ControlPlayer(Message message, bool isTimer) = 0;
    // Shows or hides the result panel (result_Obj).
    virtual void SetResultVisible(bool visible) = 0;
};
