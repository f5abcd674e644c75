/*
 * Works out from a tournament's list of stages whether the local player still plays, at which
 * table, and what the stage label shows. CheckIamExit and GetTableID both recognise the player
 * through SeatedAt, so they cannot disagree about who he is. The stage count that CheckIamExit
 * hands back is the kind of number ShowRound takes.
 */
#include "protocol/TournamentTables.h"

#include "app/LocalPlayer.h"
#include "platform/engine/ViewObject.h"

namespace {

using Model = RequestResponseModel;

// The tournament knows its players by their login record.
bool SeatedAt(const Model::RoundTable& table) {
    for (const auto& player : table.tablePlayers) {
        if (player && LocalPlayer::Is(player->playerId, LocalPlayer::Record::Login)) {
            return true;
        }
    }
    return false;
}

bool SeatedInStage(const Model::Round* stage) {
    if (stage == nullptr) {
        return false;
    }
    for (const auto& table : stage->roundTables) {
        if (table && SeatedAt(*table)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool TournamentTables::CheckIamExit(const Model::TournamentDetail& tournamentDetail, std::int32_t& round) {
    const auto& rounds = tournamentDetail.rounds;
    // Set before the switch, so the caller has the count even on a false result: three stages give
    // round = 3 and false.
    round = static_cast<std::int32_t>(rounds.size());
    switch (rounds.size()) {
        case 0:
            return true;
        case 1:
            return SeatedInStage(rounds[0].get());
        case 2:
            return SeatedInStage(rounds[1].get());
        default:
            return false;
    }
}

void TournamentTables::GetTableID(const Model::TournamentDetail& tournamentDetail,
                                  GameManagerRecords::GameInfo_Response& launch) {
    // Cleared first, so that no id from an earlier launch remains when no table lists the player.
    launch.tableId.clear();
    for (const auto& stage : tournamentDetail.rounds) {
        if (!stage) {
            continue;
        }
        for (const auto& table : stage->roundTables) {
            if (table && SeatedAt(*table)) {
                // The search goes on after a match, so a later stage overwrites an earlier one:
                // seated in stages 0 and 1, the player gets the table of stage 1.
                launch.tableId = table->tableId;
            }
        }
    }
}

void TournamentTables::ShowRound(std::int32_t round, ludo::TextLabel& label) {
    if (round == 2) {
        label.text = "<#FBC02D>Match 1</color> / Final Match";
        label.Object().SetActive(true);
    } else if (round == 1) {
        label.text = "Match 1 / <#FBC02D>Final Match";
        label.Object().SetActive(true);
    } else {
        label.Object().SetActive(false);
    }
}
