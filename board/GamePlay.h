#pragma once

#include <cstdint>
#include <memory>

#include "board/DiceNumberHandeler.h"
#include "board/PlayerController.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayEvents.h"
#include "screens/GameResultScreen.h"
#include "wire/RequestResponseModel.h"

// The board controller. For every game event the dispatcher runs one of its handlers with the table
// state, and the handler turns the event into board changes in a fixed order: the seats first, then the
// tokens' moves or places, then the side displays (prize lines, the strategy dice strip, the result).
//
// Each handler holds the table state its message was merged into. Later messages merged in place are
// seen at the next step; a table detail that replaces the state does not reach a handler already
// running. Whatever part of the state a step goes on using across a wait (the chair list, the moves) it
// holds for itself. The board never writes into the state: a knock-out it shows before the server's
// next state, or the action it rebuilds a running game with, is a copy of its own.
class GamePlay : public ludo::Behaviour, public GamePlayEvents {
  public:
    using Model = RequestResponseModel;
    using Token = Quorvel::Tournament_Ludo::Token;

    ludo::Handle<ludo::ViewObject> PlayerJoining;
    ludo::Handle<::PlayerController> playerController;
    ludo::Handle<ludo::ViewObject> WaypointContainer;
    ludo::Handle<ludo::ViewObject> result_Obj;
    ludo::Handle<ludo::ViewObject> homeEffect;
    ludo::Handle<ludo::TextLabel> homeEffect_Text;
    float tokenJumpSpeed = 0.2f;
    ludo::Handle<ludo::TextLabel> poolPrize_Text_1;
    ludo::Handle<ludo::TextLabel> poolPrize_Text_2;
    ludo::Handle<ludo::TextLabel> poolPrize_Text_3;
    ludo::Handle<::DiceNumberHandeler> diceNumberHandeler;

    // The result panel's Result component; the scene wires it when the panel exists.
    std::weak_ptr<GameResultScreen> result;
    // Screen pixels per board world unit: the jump height of a step is tokenJumpSpeed of these.
    float worldUnit = 100;

    void Awake() override;

    ludo::Routine TableDetailCallback(Message pResponse) override;
    ludo::Routine GameStartCallback(Message pResponse) override;
    ludo::Routine DiceTurnCallback(Message pResponse) override;
    ludo::Routine DiceRolledCallback(Message pResponse) override;
    ludo::Routine TokenTurnCallback(Message pResponse) override;
    ludo::Routine TokenPlayedCallback(Message pResponse) override;
    ludo::Routine ResultCallback(Message pResponse) override;
    ludo::Routine KnowOut(Message pResponse) override;
    ludo::Routine TakeSeatCallback(Message pResponse) override;
    ludo::Routine SeatTakenCallback(Message pResponse) override;
    ludo::Routine SeatLeavedCallback(Message pResponse) override;
    ludo::Routine WaitingForGameCallback(Message pResponse) override;
    ludo::Routine ShowDetailTurn(Message message) override;
    ludo::Routine ShowPoolPrize(Message pResponse, bool isRun) override;
    ludo::Routine ControlPlayer(Message pResponse, bool isTimer) override;
    void SetResultVisible(bool visible) override;

    ludo::Routine TableDetailCall(Message pResponse);
    void UpdateScoreAll();
    void StopAllCourtine1f();
    void DiceNumberHandeler(const Response& pResponse);

    // The token moves and placements (TokenMoves).
    ludo::Routine MovePlayer(Message pResponse);
    ludo::Routine MoveToken_ForWord(std::shared_ptr<const Model::TokenMovement> data,
                                    std::int32_t countScore);
    ludo::Routine MoveToken_BackWord(std::shared_ptr<const Model::TokenMovement> data,
                                     std::int32_t countScore);
    ludo::Routine MoveToken_KO();
    ludo::Routine SetTokenDefault();
    ludo::Routine MovePlayers(Message pResponse);
    void StopToken(Chair& chair);
    void CloseHitEffect();

  private:
    void ShowPrizeLine(const ludo::Handle<ludo::TextLabel>& line, bool shown, const std::string& text);
};
