#pragma once

#include <string>

#include "protocol/GameScreenServices.h"
#include "wire/RequestResponseModel.h"

class GamePlayCommunication;

// What the game screen's communication object shows around the board while it routes messages and runs
// the link to its table: the root's alert and loader, the matchmaking screen, the screen-capture
// overlay, the session label, and the sounds it stops. Every call does nothing where its part is missing.
class GameScreenView {
  public:
    explicit GameScreenView(GamePlayCommunication& owner) : owner_(owner) {}

    // The alert with header "ALERT!": OK only, or OK and Close. The alert may be answered after the
    // screen has gone, so `action` comes guarded by its owner (ludo::Guarded).
    void AlertWithOk(const std::string& text, GameScreenServices::AlertAction action);
    void AlertWithOkAndClose(const std::string& text, GameScreenServices::AlertAction action);
    void HideAlert();
    void ClearOverlay();
    // The session label and GameManager::sessionId: the table's game session, or blank.
    void SetSessionLabel(const RequestResponseModel::Response& message);
    void BlankSessionLabel();
    void ShowMatchmaking(bool visible);
    void ShowLoader(bool visible);
    void StopAllSound();

  private:
    void ShowAlert(const GameScreenServices::ShowAlert& show, const std::string& text,
                   GameScreenServices::AlertAction action);

    GamePlayCommunication& owner_;
};
