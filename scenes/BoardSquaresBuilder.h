#pragma once

#include <array>

#include "board/Chair.h"
#include "board/TokenSelection.h"
#include "board/WayPointController.h"
#include "platform/engine/ViewObject.h"

// Lays the board's squares, yard spots and tokens out from the board topology: the 52 ring squares
// ("Ring0" from seat 0's start square), each seat's home column ("Seat0Home51".."Seat0Home55") and
// finish ("Seat0Finish"), its yard spots ("Seat0Yard/final_Path0"..) and its tokens ("Seat0Token0"..,
// in their yard spots). Every seat's path is wired to the squares of its positions, so the squares a
// token visits are the ones the server's rules use.
class BoardSquaresBuilder {
  public:
    // `squares` is the square layer, positioned at the board's centre; `badges` a layer above it for the
    // squares' score badges and popup anchors.
    static void Build(WayPointController& squares, ludo::ViewObject& badges, TokenSelection& popup,
                      const std::array<Chair*, 4>& seats);
};
