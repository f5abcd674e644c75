#pragma once

#include "platform/engine/Routine.h"
#include "wire/RequestResponseModel.h"

// The game result panel as the board sees it: when a game ends, the board's handler shows the panel and
// runs this with the final table state. The result screen implements it; the game scene wires it.
class GameResultScreen {
  public:
    virtual ~GameResultScreen() = default;

    // Result::ShowGameResult: builds the rows and the banner; ends one frame later. The state comes by
    // value: the routine keeps the table it shows even when a later message replaces the shared one.
    virtual ludo::Routine ShowGameResult(RequestResponseModel::Response pResponse) = 0;
};
