#pragma once

#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "protocol/GamePlayEvents.h"
#include "protocol/MatchmakingScreen.h"
#include "wire/RequestResponseModel.h"

class GamePlayCommunication;
class GameScreenView;

// What an accepted message means for the screen: which board handler or screen routine runs, which
// flags change, whether the client gives up the table and which alert the player sees. One routine per
// message; it holds the table state as the message was merged into it.
class GameEventDispatcher {
  public:
    using Response = RequestResponseModel::Response;
    using State = std::shared_ptr<Response>;

    GameEventDispatcher(GamePlayCommunication& owner, GameScreenView& view) : owner_(owner), view_(view) {}

    ludo::Routine Dispatch(State message);
    // The turn-state poll: once a turn is on, the start screens go.
    void TurnStart();

  private:
    struct Parts {
        std::shared_ptr<GamePlayEvents> board;
        std::shared_ptr<MatchmakingScreen> screen;
    };

    // The failures and the exits of a message (steps before the table's own events); true when the
    // message was one and nothing more is to be done.
    bool HandleFailure(const Response& message, bool ours);
    void ResetSilenceWatchdog(const Response& message);
    ludo::Routine InfoMessage(State message, Parts parts);
    // The actions of the pool, the table assignment and the session's authorisation.
    ludo::Routine LobbyAction(State message, Parts parts);
    ludo::Routine TableEvent(State message, Parts parts);
    ludo::Routine GameEvent(const std::string& action, State message, Parts parts);
    void WaitingForGame(const State& message, const Parts& parts);
    void TableDetailRecovery(const State& message, const Parts& parts);
    void RecoverRunningGame(const State& message, const Parts& parts);
    void ShowWaiting(const State& message, const Parts& parts, bool waitingForPlayer);

    GamePlayCommunication& owner_;
    GameScreenView& view_;
};
