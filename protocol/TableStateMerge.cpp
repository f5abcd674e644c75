/*
 * Applies one server message to the stored table state, choosing what to copy by the message's
 * action. A "TableDetail" replaces the state outright; for other actions Merge first checks that
 * packet and table exist on both sides, bundles them in Parts and runs the rule that RuleOf finds.
 * The rules write into the stored records in place, and those that touch chairs go through
 * MergeChairs. A rule's return value becomes Result::merged, while the other flags are set through
 * the reference it is given.
 */
#include "protocol/TableStateMerge.h"

#include <string_view>
#include <utility>

namespace {

using Model = RequestResponseModel;

// The pointer does not own the table and is valid only while the message keeps it. A const message
// still yields a writable table, which is how Merge gets at the stored one.
Model::TableModel* TableOf(const Model::Response& message) {
    return message.responsePacket ? message.responsePacket->tableModel.get() : nullptr;
}

}  // namespace

// The parts of the state and of the message that the rules work on, all present.
struct TableStateMerge::Parts {
    // The first three references are the side written to, the const three the side read from. They
    // refer into records owned by Merge's arguments, so a Parts must not outlive that call.
    Model::Response& state;
    Model::TableDetailResponse& storedPacket;
    Model::TableModel& stored;
    const Model::Response& data;
    const Model::TableDetailResponse& packet;
    const Model::TableModel& table;

    // The envelope and the packet's message, which every action brings.
    void Envelope() {
        // Afterwards state.action names the last message merged, not the one that created the
        // state.
        state.action = data.action;
        state.errorCode = data.errorCode;
        state.success = data.success;
        state.message = data.message;
        state.timeStamp = data.timeStamp;
        state.et = data.et;
        storedPacket.message = packet.message;
    }
    // The pool rules call Envelope alone, which leaves the stored tableId as it was; the other
    // rules take the message's id through here.
    void EnvelopeAndTable() {
        Envelope();
        storedPacket.tableId = packet.tableId;
    }
};

TableStateMerge::Result TableStateMerge::Merge(std::shared_ptr<Response>& state,
                                               const std::shared_ptr<Response>& message) {
    // This branch comes before any look at the old state, so a "TableDetail" may arrive while
    // state is still null. Any other action dereferences state and needs one to exist; message
    // must be non-null in both cases.
    if (message->action == "TableDetail") {
        return TakeWhole(state, message);
    }
    Result result;
    auto* storedPacket = state->responsePacket.get();
    const auto* packet = message->responsePacket.get();
    auto* stored = TableOf(*state);
    const auto* table = TableOf(*message);
    // With a part missing, nothing is copied, not even the envelope, and the result reports merged
    // as false. The check covers pool actions too, although their rules read nothing from the
    // table.
    if (storedPacket == nullptr || packet == nullptr || stored == nullptr || table == nullptr) {
        return result;
    }
    Parts parts{*state, *storedPacket, *stored, *message, *packet, *table};
    result.merged = RuleOf(message->action)(parts, result);
    return result;
}

TableStateMerge::Rule TableStateMerge::RuleOf(const std::string& action) {
    // Names are compared exactly, including case. "TableDetail" has no entry because Merge handles
    // it earlier.
    static constexpr std::pair<std::string_view, Rule> kRules[] = {
        {"InfoMessage", &InfoMessage},
        {"PoolCountUpdate", &PoolCountUpdate},
        {"MatchingTime", &MatchingTime},
        {"JoinTemplatePool", &JoinTemplatePool},
        {"UnJoinTemplatePool", &UnJoinTemplatePool},
        {"GetTableDetails", &MessageAndTable},
        {"WaitingForPlayer", &WaitingForPlayer},
        {"WaitingForGame", &WaitingForGame},
        {"GameStart", &GameStart},
        {"DiceTurn", &DiceTurn},
        {"TokenTurn", &TokenTurn},
        {"DiceRolled", &DiceRolled},
        {"TokenPlayed", &TokenPlayed},
        {"SeatLeaved", &SeatLeaved},
        {"Result", &GameResult},
        {"LeaveTable", &MessageAndTable},
    };
    for (const auto& [name, rule] : kRules) {
        if (name == action) {
            return rule;
        }
    }
    // An action without an entry gets the broadest of the in-place rules, so a new action that
    // should change less needs its own line in the table.
    return &AnyOther;
}

// The whole message becomes the state; a turn timer without its count-down takes the table's turn time.
TableStateMerge::Result TableStateMerge::TakeWhole(std::shared_ptr<Response>& state,
                                                   const std::shared_ptr<Response>& message) {
    Result result;
    // The replacement happens before the checks below, so the state is already the new message
    // even when merged comes back false. The chair records are now the message's own, and a holder
    // of the earlier ones no longer sees later merges.
    state = message;
    auto* table = TableOf(*state);
    if (table == nullptr || !table->tableTurnTimer || !table->tableConfig) {
        return result;
    }
    // With a countDown of 0 and a turnTime of 15, the timer gets 15. State and message are one
    // object here, so the message changes too.
    if (table->tableTurnTimer->countDown == 0) {
        table->tableTurnTimer->countDown = table->tableConfig->turnTime;
    }
    result.merged = true;
    return result;
}

// For each stored chair, the first chair of the message with the same index supplies the fields; the
// stored chair record stays the same object, which the board's seats hold.
bool TableStateMerge::MergeChairs(Parts& parts, ChairFields fields, Result& result) {
    // The stored list decides which chairs exist. If it holds chairs 0 and 2 and the message
    // brings 2 and 3, only chair 2 is updated: 0 keeps its values and 3 is not added.
    for (const auto& chair : parts.stored.chairs) {
        if (!chair) {
            continue;
        }
        std::shared_ptr<Model::Chair> partner;
        for (const auto& candidate : parts.table.chairs) {
            if (candidate && candidate->index == chair->index) {
                partner = candidate;
                break;
            }
        }
        if (!partner) {
            continue;
        }
        if (fields.playerStatus) {
            chair->playerStatus = partner->playerStatus;
        }
        if (fields.tokenList) {
            chair->tokenList = partner->tokenList;
        }
        if (fields.turnCounters) {
            chair->autoPlayCount = partner->autoPlayCount;
            chair->preDefinedStrategyDiceMoves = partner->preDefinedStrategyDiceMoves;
        }
        if (fields.countScore) {
            chair->countScore = partner->countScore;
        }
        // The flag is only ever raised, so one differing chair is enough. A caller should not set
        // countScore together with scoreCheck, because the copy just above would make the scores
        // equal before they are compared.
        if (fields.scoreCheck && partner->countScore != chair->countScore) {
            result.scoreDiffers = true;
        }
    }
    return true;
}

bool TableStateMerge::InfoMessage(Parts& parts, Result&) {
    parts.EnvelopeAndTable();
    parts.storedPacket.messageModel = parts.packet.messageModel;
    // This is the only in-place rule that takes the leaving chair's number; SeatLeaved changes the
    // chair's status instead.
    parts.storedPacket.whoLeftGameChairId = parts.packet.whoLeftGameChairId;
    return true;
}

bool TableStateMerge::PoolCountUpdate(Parts& parts, Result&) {
    parts.Envelope();
    parts.storedPacket.template_ = parts.packet.template_;
    parts.storedPacket.poolPlayerCount = parts.packet.poolPlayerCount;
    return true;
}

bool TableStateMerge::MatchingTime(Parts& parts, Result&) {
    parts.Envelope();
    parts.storedPacket.template_ = parts.packet.template_;
    parts.storedPacket.matchingTime = parts.packet.matchingTime;
    return true;
}

bool TableStateMerge::JoinTemplatePool(Parts& parts, Result&) {
    parts.Envelope();
    parts.storedPacket.template_ = parts.packet.template_;
    return true;
}

bool TableStateMerge::UnJoinTemplatePool(Parts& parts, Result&) {
    parts.Envelope();
    // Only the id is taken; the stored template_ record stays in place.
    parts.storedPacket.templateId = parts.packet.templateId;
    return true;
}

bool TableStateMerge::MessageAndTable(Parts& parts, Result&) {
    parts.EnvelopeAndTable();
    return true;
}

bool TableStateMerge::WaitingForPlayer(Parts& parts, Result&) {
    parts.EnvelopeAndTable();
    // The timer is assigned without a check, so a message that has none clears the stored one.
    parts.stored.customTimer = parts.table.customTimer;
    parts.stored.tableStatus = parts.table.tableStatus;
    return true;
}

bool TableStateMerge::WaitingForGame(Parts& parts, Result& result) {
    WaitingForPlayer(parts, result);
    parts.stored.gamePoolPrize = parts.table.gamePoolPrize;
    parts.stored.showEntryFireCrackers = parts.table.showEntryFireCrackers;
    return true;
}

bool TableStateMerge::GameStart(Parts& parts, Result& result) {
    // Differs from WaitingForGame in raising gameJoined and in leaving the stored
    // showEntryFireCrackers alone.
    result.gameJoined = true;
    parts.EnvelopeAndTable();
    parts.stored.customTimer = parts.table.customTimer;
    parts.stored.tableStatus = parts.table.tableStatus;
    parts.stored.gamePoolPrize = parts.table.gamePoolPrize;
    return true;
}

bool TableStateMerge::DiceTurn(Parts& parts, Result& result) {
    return Turn(parts, result, true);
}

bool TableStateMerge::TokenTurn(Parts& parts, Result& result) {
    return Turn(parts, result, false);
}

// A dice turn also brings the tokens and compares the scores; a token turn does neither.
bool TableStateMerge::Turn(Parts& parts, Result& result, bool diceTurn) {
    result.gameJoined = true;
    parts.EnvelopeAndTable();
    // Without a config on both sides the rule stops after the envelope, before chairs, timer and
    // turn order, and Merge reports false.
    if (!parts.stored.tableConfig || !parts.table.tableConfig) {
        return false;
    }
    // Only the limit is taken from the config; the stored turn time, bet, fee and winner shares
    // remain.
    parts.stored.tableConfig->limitValue = parts.table.tableConfig->limitValue;
    // Fields not named here default to false, so countScore is not copied. If a chair is stored
    // with 12 and a dice turn brings 15, scoreDiffers is raised and 12 stays.
    MergeChairs(parts,
                {.playerStatus = true, .tokenList = diceTurn, .turnCounters = true, .scoreCheck = diceTurn},
                result);
    Model::TableModel& stored = parts.stored;
    stored.tableStatus = parts.table.tableStatus;
    stored.tableTurnTimer = parts.table.tableTurnTimer;
    stored.roundCompleted = parts.table.roundCompleted;
    stored.completedTimeInSeconds = parts.table.completedTimeInSeconds;
    stored.firstToActChairId = parts.table.firstToActChairId;
    stored.lastToActChairId = parts.table.lastToActChairId;
    return true;
}

bool TableStateMerge::DiceRolled(Parts& parts, Result& result) {
    result.gameJoined = true;
    parts.EnvelopeAndTable();
    MergeChairs(parts, {.playerStatus = true}, result);
    parts.stored.tableStatus = parts.table.tableStatus;
    // Turn does not touch diceNumber, so the last roll remains in the state when the next turn
    // begins.
    parts.stored.diceNumber = parts.table.diceNumber;
    return true;
}

bool TableStateMerge::TokenPlayed(Parts& parts, Result& result) {
    result.gameJoined = true;
    parts.EnvelopeAndTable();
    // Scores are taken here and token movements below, but not tokenList, which the next dice turn
    // brings.
    MergeChairs(parts, {.countScore = true}, result);
    parts.stored.tableStatus = parts.table.tableStatus;
    parts.stored.tokenMovements = parts.table.tokenMovements;
    return true;
}

bool TableStateMerge::SeatLeaved(Parts& parts, Result& result) {
    parts.EnvelopeAndTable();
    // The chair stays in the stored list; only its status shows that the player has gone.
    MergeChairs(parts, {.playerStatus = true}, result);
    parts.stored.tableStatus = parts.table.tableStatus;
    return true;
}

bool TableStateMerge::GameResult(Parts& parts, Result&) {
    parts.EnvelopeAndTable();
    parts.stored.tableStatus = parts.table.tableStatus;
    // Chairs and their scores are left as the last turn or move set them, and gameJoined stays
    // false.
    parts.stored.winnerPlayerList = parts.table.winnerPlayerList;
    return true;
}

bool TableStateMerge::AnyOther(Parts& parts, Result&) {
    parts.EnvelopeAndTable();
    Model::TableDetailResponse& storedPacket = parts.storedPacket;
    storedPacket.messageSenderId = parts.packet.messageSenderId;
    storedPacket.messageSenderName = parts.packet.messageSenderName;
    storedPacket.template_ = parts.packet.template_;
    Model::TableModel& stored = parts.stored;
    const Model::TableModel& table = parts.table;
    // Fields are copied whether or not the message filled them, so an absent timer or an empty
    // list replaces the stored one. Chairs, tableConfig and the first and last mover are not
    // touched, and gameJoined is not raised.
    stored.tableStatus = table.tableStatus;
    stored.diceNumber = table.diceNumber;
    stored.roundCompleted = table.roundCompleted;
    stored.completedTimeInSeconds = table.completedTimeInSeconds;
    stored.playedGameCount = table.playedGameCount;
    stored.gamePoolPrize = table.gamePoolPrize;
    stored.showEntryFireCrackers = table.showEntryFireCrackers;
    stored.customTimer = table.customTimer;
    stored.tableTurnTimer = table.tableTurnTimer;
    stored.winnerPlayerList = table.winnerPlayerList;
    stored.tokenMovements = table.tokenMovements;
    return true;
}
