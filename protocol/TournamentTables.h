#pragma once

#include <cstdint>

#include "platform/engine/TextLabel.h"
#include "wire/GameManagerRecords.h"
#include "wire/RequestResponseModel.h"

// The tournament operations of the game screen: where the local player (by his login record) stands in
// a knock-out bracket, which table he plays at next, and the stage label.
class TournamentTables {
  public:
    // `round` := the number of stages. True when the player still has a match to play: no stage yet, one
    // stage with him at one of its tables, or two stages with him at a table of the final.
    static bool CheckIamExit(const RequestResponseModel::TournamentDetail& tournamentDetail,
                             std::int32_t& round);
    // The launch table := the table of the latest stage that lists the player, or empty.
    static void GetTableID(const RequestResponseModel::TournamentDetail& tournamentDetail,
                           GameManagerRecords::GameInfo_Response& launch);
    // The stage label for `round` stages: the match to play highlighted, or hidden.
    static void ShowRound(std::int32_t round, ludo::TextLabel& label);
};
