/*
 * Pins down what TableStateMerge::Merge does with a parsed message, action by action. Most actions
 * copy a chosen set of parts into the existing state object, a table detail replaces the state
 * pointer, and a message or state that lacks a needed part is refused. The returned result carries
 * three answers checked here: whether the merge took place, whether the action shows that a game
 * is running, and whether a chair's score differs from the state's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Functions.h"
#include "protocol/ChairRotation.h"
#include "protocol/TableStateMerge.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;

// Every row of the merge table: which parts of the state an action takes over; all others keep theirs.
TEST(TableStateMergeTest, EachActionMergesExactlyThePartsItOwns) {
    using Check = std::function<bool(const Model::Response&)>;
    // The written return type keeps this a reference; without it the lambda would return a copy of
    // the whole table at each check.
    const auto tm = [](const Model::Response& r) -> const Model::TableModel& {
        return *r.responsePacket->tableModel;
    };
    const auto rp = [](const Model::Response& r) -> const Model::TableDetailResponse& {
        return *r.responsePacket;
    };
    const auto seat = [tm](const Model::Response& r) -> const Model::Chair& { return *tm(r).chairs[1]; };
    // Each check looks for the value that `incoming` writes for that part, so it tells whether the
    // part has reached the state. The names are the vocabulary of the rows below. A new part needs
    // a value in the message, a check here and its name in each row that takes it; a misspelt name
    // in a row would match no check and go unnoticed.
    const std::map<std::string, Check> parts = {
        {"message", [rp](auto& r) { return rp(r).message == "new"; }},
        {"tableId", [rp](auto& r) { return rp(r).tableId == "table-new"; }},
        {"messageModel", [rp](auto& r) { return rp(r).messageModel->messageTitle == "new"; }},
        {"whoLeft", [rp](auto& r) { return rp(r).whoLeftGameChairId == 2; }},
        {"template", [rp](auto& r) { return rp(r).template_->playerCount == 4; }},
        {"poolCount", [rp](auto& r) { return rp(r).poolPlayerCount == 3; }},
        {"matchingTime", [rp](auto& r) { return rp(r).matchingTime == 4; }},
        {"templateId", [rp](auto& r) { return rp(r).templateId == "tpl-new"; }},
        {"sender", [rp](auto& r) { return rp(r).messageSenderId == "s" && rp(r).messageSenderName == "S"; }},
        {"tableStatus", [tm](auto& r) { return tm(r).tableStatus == "new"; }},
        {"diceNumber", [tm](auto& r) { return tm(r).diceNumber == 6; }},
        {"prize", [tm](auto& r) { return tm(r).gamePoolPrize == 99; }},
        {"fireCrackers", [tm](auto& r) { return tm(r).showEntryFireCrackers; }},
        {"playedCount", [tm](auto& r) { return tm(r).playedGameCount == 3; }},
        {"customTimer", [tm](auto& r) { return tm(r).customTimer->counter == 7; }},
        {"turnTimer", [tm](auto& r) { return tm(r).tableTurnTimer->countDown == 8; }},
        {"round", [tm](auto& r) { return tm(r).roundCompleted == 1 && tm(r).completedTimeInSeconds == 2; }},
        {"actors", [tm](auto& r) { return tm(r).firstToActChairId == 2 && tm(r).lastToActChairId == 3; }},
        {"limitValue", [tm](auto& r) { return tm(r).tableConfig->limitValue == 5; }},
        {"winners", [tm](auto& r) { return tm(r).winnerPlayerList.size() == 1; }},
        {"movements", [tm](auto& r) { return tm(r).tokenMovements.size() == 1; }},
        {"sessionId", [tm](auto& r) { return tm(r).gameSessionId == "new"; }},
        {"chairStatus", [seat](auto& r) { return seat(r).playerStatus == "new"; }},
        {"chairScore", [seat](auto& r) { return seat(r).countScore == 9; }},
        {"chairTokens", [seat](auto& r) { return seat(r).tokenList.size() == 1; }},
        {"chairCounters",
         [seat](auto& r) {
             // Both counters must arrive for the part to count, so an action that took just one of
             // them would fail where the part is expected.
             return seat(r).autoPlayCount == 2 && seat(r).preDefinedStrategyDiceMoves.has_value();
         }},
        {"chairPlayer", [seat](auto& r) { return seat(r).playerModel->playerId == "p-new"; }},
    };
    // The chair says index 1, and `seat` reads chairs[1] of the state, although it is the sole
    // entry, at position 0, in the message's own list.
    const std::string chair =
        R"({"index":1,"countScore":9,"autoPlayCount":2,"playerStatus":"new","playerModel":{"playerId":"p-new"},)"
        R"("tokenList":[{"tokenIndex":0}],"preDefinedStrategyDiceMoves":[6]})";
    // Each action gets the same full message, with every part filled in. Whatever a row leaves out
    // was therefore on offer and was passed over by the merge, not merely absent. The outer
    // message is "env" and the packet's is "new", so the two fields of the same name cannot be
    // mistaken for each other.
    const auto incoming = [&](const std::string& action) {
        return R"({"success":true,"errorCode":0,"timeStamp":5,"et":77,"message":"env","action":")" + action +
               R"(","responsePacket":{"message":"new","tableId":"table-new","templateId":"tpl-new",)"
               R"("messageSenderId":"s","messageSenderName":"S","poolPlayerCount":3,"matchingTime":4,)"
               R"("whoLeftGameChairId":2,"template":{"playerCount":4},"messageModel":{"messageTitle":"new"},)"
               R"("tableModel":{"tableStatus":"new","diceNumber":6,"gamePoolPrize":99,"showEntryFireCrackers":true,)"
               R"("playedGameCount":3,"customTimer":{"counter":7},"tableTurnTimer":{"countDown":8},)"
               R"("roundCompleted":1,"completedTimeInSeconds":2,"firstToActChairId":2,"lastToActChairId":3,)"
               R"("tableConfig":{"limitValue":5},"winnerPlayerList":[{}],"tokenMovements":[{}],)"
               R"("gameSessionId":"new","chairs":[)" +
               chair + "]}}}";
    };
    using Parts = std::vector<std::string>;
    // A token turn's parts. The DiceTurn row holds the same ones plus chairTokens, so a dice turn
    // also brings the token lists up to date.
    const Parts turn = {"message",     "tableId",   "limitValue", "chairStatus", "chairCounters",
                        "tableStatus", "turnTimer", "round",      "actors"};
    // One row for each merging action. No row names sessionId or chairPlayer, so for all these
    // actions the checks demand that the state keeps its own game session and its own players.
    // SeatTaken is the widest row, yet it takes nothing from the chairs and leaves the actors
    // alone.
    const std::vector<std::pair<std::string, Parts>> rows = {
        {"InfoMessage", {"message", "tableId", "messageModel", "whoLeft"}},
        {"PoolCountUpdate", {"message", "template", "poolCount"}},
        {"MatchingTime", {"message", "template", "matchingTime"}},
        {"JoinTemplatePool", {"message", "template"}},
        {"UnJoinTemplatePool", {"message", "templateId"}},
        {"GetTableDetails", {"message", "tableId"}},
        {"WaitingForPlayer", {"message", "tableId", "customTimer", "tableStatus"}},
        {"WaitingForGame", {"message", "tableId", "customTimer", "tableStatus", "prize", "fireCrackers"}},
        {"GameStart", {"message", "tableId", "customTimer", "tableStatus", "prize"}},
        {"DiceTurn",
         {"message", "tableId", "limitValue", "chairStatus", "chairTokens", "chairCounters", "tableStatus",
          "turnTimer", "round", "actors"}},
        {"TokenTurn", turn},
        {"DiceRolled", {"message", "tableId", "chairStatus", "tableStatus", "diceNumber"}},
        {"TokenPlayed", {"message", "tableId", "chairScore", "tableStatus", "movements"}},
        {"SeatLeaved", {"message", "tableId", "chairStatus", "tableStatus"}},
        {"Result", {"message", "tableId", "tableStatus", "winners"}},
        {"LeaveTable", {"message", "tableId"}},
        {"SeatTaken",
         {"message", "tableId", "sender", "template", "tableStatus", "diceNumber", "round", "playedCount",
          "prize", "fireCrackers", "customTimer", "turnTimer", "winners", "movements"}},
    };
    // The actions that must set gameJoined; for the other rows the flag has to stay false.
    const std::set<std::string> gameEvents = {"GameStart", "DiceTurn", "TokenTurn", "DiceRolled",
                                              "TokenPlayed"};
    for (const auto& [action, taken] : rows) {
        SCOPED_TRACE(action);
        auto state = std::make_shared<Model::Response>();
        ChairRotation::Number(*state);
        // A second pointer to the same object. Comparing it after the merge shows that the state
        // was changed in place, so other holders of the pointer see the new values.
        const auto before = state;
        auto data = TzCommon::Functions::ToObj_FromJson<Model::Response>(incoming(action));
        // A failed ASSERT leaves the whole test, so the later rows do not run. The part checks use
        // EXPECT instead, and one run lists every wrong part of a row.
        ASSERT_TRUE(data);
        const TableStateMerge::Result result = TableStateMerge::Merge(state, data);
        ASSERT_TRUE(result.merged);
        EXPECT_EQ(state, before) << "merged in place";
        EXPECT_EQ(result.gameJoined, gameEvents.count(action) == 1);
        for (const auto& [name, check] : parts) {
            // The comparison works both ways: a part in the row must have arrived, and a part
            // outside it must not. For DiceRolled, diceNumber has to be 6 while gamePoolPrize must
            // not be 99.
            const bool expected = std::find(taken.begin(), taken.end(), name) != taken.end();
            EXPECT_EQ(check(*state), expected) << name;
        }
        // The envelope's fields are no part of the table because each action in it takes them
        // over, whatever else it merges.
        EXPECT_EQ(state->action, action);
        EXPECT_EQ(state->et, 77);
        EXPECT_EQ(state->message, "env");
        EXPECT_EQ(state->timeStamp, 5);
    }
}

// A table detail is no merge: the message itself becomes the state, and a turn timer without its
// count-down takes the table's turn time.
TEST(TableStateMergeTest, ATableDetailBecomesTheStateWithItsTurnTime) {
    // With a turn time of 30, a count-down of 0 counts as not given and becomes 30, while 12 is
    // kept.
    for (auto [countDown, expected] : {std::pair{0, 30}, std::pair{12, 12}}) {
        auto state = std::make_shared<Model::Response>();
        auto data = TzCommon::Functions::ToObj_FromJson<Model::Response>(
            R"({"action":"TableDetail","responsePacket":{"tableModel":{"tableConfig":{"turnTime":30},)"
            R"("tableTurnTimer":{"countDown":)" +
            std::to_string(countDown) + "}}}}");
        ASSERT_TRUE(data);
        ASSERT_TRUE(TableStateMerge::Merge(state, data).merged);
        // Compares pointers, not contents: Merge has pointed the caller's `state` at the message
        // object, so a pointer copied before the call would still lead to the old state.
        EXPECT_EQ(state, data);
        EXPECT_EQ(state->responsePacket->tableModel->tableTurnTimer->countDown, expected);
    }
}

// A dice turn compares each chair's score with the state's and reports a difference; the state keeps
// its own score. No other action compares.
TEST(TableStateMergeTest, OnlyADiceTurnReportsAnotherScore) {
    for (const auto& [action, differs] :
         {std::pair{"DiceTurn", true}, std::pair{"TokenTurn", false}, std::pair{"DiceRolled", false}}) {
        SCOPED_TRACE(action);
        auto state = std::make_shared<Model::Response>();
        ChairRotation::Number(*state);
        state->responsePacket->tableModel->chairs[1]->countScore = 5;
        auto data = TzCommon::Functions::ToObj_FromJson<Model::Response>(
            std::string(R"({"action":")") + action +
            R"(","responsePacket":{"tableModel":{"chairs":[{"index":1,"countScore":7}]}}})");
        ASSERT_TRUE(data);
        // The state holds 5 for chair 1 and the message brings 7. DiceTurn reports the difference,
        // the other two stay silent, and the 5 remains in all three cases.
        EXPECT_EQ(TableStateMerge::Merge(state, data).scoreDiffers, differs);
        EXPECT_EQ(state->responsePacket->tableModel->chairs[1]->countScore, 5);
    }
}

// A message without its table, or a turn whose state has lost its configuration, cannot be merged.
TEST(TableStateMergeTest, AMissingPartIsReportedAndTheStateKept) {
    auto state = std::make_shared<Model::Response>();
    auto noTable = std::make_shared<Model::Response>();
    noTable->action = "DiceRolled";
    // A default response already has its table, as the lines above and below rely on, so the part
    // has to be removed by hand.
    noTable->responsePacket->tableModel.reset();
    EXPECT_FALSE(TableStateMerge::Merge(state, noTable).merged);
    // The message's action was "DiceRolled"; the empty one shows that a refused merge has not
    // taken over the envelope either.
    EXPECT_EQ(state->action, "");

    // This time the message is whole and the state is not: a turn writes its limitValue into the
    // state's tableConfig, which is gone.
    state->responsePacket->tableModel->tableConfig.reset();
    auto turn = std::make_shared<Model::Response>();
    turn->action = "TokenTurn";
    const TableStateMerge::Result result = TableStateMerge::Merge(state, turn);
    EXPECT_FALSE(result.merged);
    EXPECT_TRUE(result.gameJoined) << "a game event counts as joined even when its merge fails";
}

}  // namespace
