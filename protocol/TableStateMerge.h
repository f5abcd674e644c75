#pragma once

#include <memory>

#include "wire/RequestResponseModel.h"

// How one accepted message changes the one table state. Each action updates only the parts of the state
// it owns, in place, taking over sub-records and lists by reference; a "TableDetail" makes the whole
// message the state. The function of the state and one message; the caller acts on what it reports.
class TableStateMerge {
  public:
    using Response = RequestResponseModel::Response;

    struct Result {
        // False when a part of the message or of the state that the action's merge needs is missing.
        bool merged = false;
        // A game event ("GameStart", "DiceTurn", "TokenTurn", "DiceRolled", "TokenPlayed") was merged.
        bool gameJoined = false;
        // A dice turn brought another score for a chair than the state holds (the state keeps its own).
        bool scoreDiffers = false;
    };

    static Result Merge(std::shared_ptr<Response>& state, const std::shared_ptr<Response>& message);

  private:
    struct Parts;
    // Which chair fields an action brings; `scoreCheck` compares the scores instead of taking them.
    struct ChairFields {
        bool playerStatus = false;
        bool tokenList = false;
        bool turnCounters = false;
        bool countScore = false;
        bool scoreCheck = false;
    };
    using Rule = bool (*)(Parts& parts, Result& result);

    static Rule RuleOf(const std::string& action);
    static Result TakeWhole(std::shared_ptr<Response>& state, const std::shared_ptr<Response>& message);
    static bool MergeChairs(Parts& parts, ChairFields fields, Result& result);

    static bool InfoMessage(Parts& parts, Result& result);
    static bool PoolCountUpdate(Parts& parts, Result& result);
    static bool MatchingTime(Parts& parts, Result& result);
    static bool JoinTemplatePool(Parts& parts, Result& result);
    static bool UnJoinTemplatePool(Parts& parts, Result& result);
    static bool MessageAndTable(Parts& parts, Result& result);
    static bool WaitingForPlayer(Parts& parts, Result& result);
    static bool WaitingForGame(Parts& parts, Result& result);
    static bool GameStart(Parts& parts, Result& result);
    static bool DiceTurn(Parts& parts, Result& result);
    static bool TokenTurn(Parts& parts, Result& result);
    static bool Turn(Parts& parts, Result& result, bool diceTurn);
    static bool DiceRolled(Parts& parts, Result& result);
    static bool TokenPlayed(Parts& parts, Result& result);
    static bool SeatLeaved(Parts& parts, Result& result);
    static bool GameResult(Parts& parts, Result& result);
    static bool AnyOther(Parts& parts, Result& result);
};
