#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/ViewTemplate.h"
#include "protocol/GamePlayCommunication.h"
#include "screens/Result.h"
#include "wire/RequestResponseModel.h"

// The result panel of the knock-out tournament: the outcome of one match (qualified, knocked out, or
// the standing of a match the player only watched) and the tournament's final standing. The server
// decides every outcome; the panel picks the view, orders the rows and times the win effects.
class TournamentResult : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Button> backToLobby_Btn;
    ludo::Handle<ludo::Button> backToTournament_Btn;
    ludo::Handle<ludo::ViewObject> body;
    // Rows are made from the template under `container`; the template is not one of the rows.
    ludo::ViewTemplate cellTemplate;
    ludo::Handle<ludo::ViewObject> container;
    ludo::Handle<ludo::ViewObject> winObj;
    ludo::Handle<ludo::ViewObject> looseObj;
    ludo::Handle<ludo::ViewObject> normalObj;
    ludo::Handle<ludo::ViewObject> roundWinObj;
    std::vector<ludo::Handle<ludo::ViewObject>> particals;
    Result::ResultColor winResultColor;
    Result::ResultColor looseResultColor;
    ludo::Handle<GamePlayCommunication> communication;
    // The tournament of the match shown last, for the way back to its bracket; null before any.
    std::shared_ptr<RequestResponseModel::TournamentDetail> tournamentDetail;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    ludo::Routine ShowGameResult(RequestResponseModel::Response pResponse);
    ludo::Routine ShowGameResult_Final(RequestResponseModel::Response pResponse);
    // The player (by the login record) sat at the match's table.
    bool CheckIAmExit(const RequestResponseModel::Response& pResponse) const;
    void ShowWin_1_Fun();
    void ShowWin_2_Fun();

    // Makes `panel` the tournament result, laid out for a 1080 x 1920 portrait screen, with "winObj",
    // "looseObj", "normalObj", "roundWinObj", "particals" (three effects), "body" holding "container" and
    // "backToLobby_Btn", and "backToTournament_Btn" (each button with a label child "Text"). The panel is
    // left hidden.
    static TournamentResult& Build(ludo::ViewObject& panel);

  private:
    void ClearRows();
    void SetView(bool loose, bool normal, bool roundWin, bool list);
    void Lobby();
};
