#pragma once

#include <memory>

#include "platform/engine/Handle.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/TableRequests.h"
#include "screens/PlayerJoining.h"
#include "screens/Result.h"
#include "screens/Setting.h"
#include "screens/TournamentPlayerJoining.h"
#include "screens/TournamentResult.h"
#include "screens/TournamentScreens.h"

// The game scene's screens around the board, made for the "GamePlayScene" builder: each view under the
// given parent, named after the field that holds it, and wired to the scene's communication object.
class GamePlayScreens {
  public:
    PlayerJoining* playerJoining = nullptr;
    Result* result = nullptr;
    Setting* setting = nullptr;
    TournamentPlayerJoining* tournamentPlayerJoining = nullptr;
    TournamentResult* tournamentResult = nullptr;

    // "PlayerJoining" (with "timerContainer_Obj", the start count-down's holder, beside it).
    static PlayerJoining& BuildPlayerJoiningView(ludo::ViewObject& parent);
    // "result_Obj", hidden until the board shows it.
    static Result& BuildResultView(ludo::ViewObject& parent);
    // "setting_Panel_Obj" (the field of the board's manager that opens it), hidden until its button does.
    static Setting& BuildSettingView(ludo::ViewObject& parent);
    // "TournamentPlayerJoining" and "TournamentResult", hidden until a tournament record opens them.
    static TournamentPlayerJoining& BuildTournamentPlayerJoiningView(ludo::ViewObject& parent);
    static TournamentResult& BuildTournamentResultView(ludo::ViewObject& parent);

    // Every screen above under `parent`, wired to `communication`: the matchmaking screen becomes its
    // playerJoining, and the others leave, watch and ask through it.
    static GamePlayScreens Build(ludo::ViewObject& parent, GamePlayCommunication& communication);

    // Finds the loaded game screen's request sender when asked (null while there is none), for the
    // board's mode counter and the loading label.
    static std::shared_ptr<TableRequests> FindGamePlayRequest();

    // The tournament screens of these views, for opening them with a tournament record.
    TournamentScreens Tournament() const;
    // The tournament screens of a built game screen, found under its `canvas` by their names.
    static TournamentScreens TournamentOf(ludo::ViewObject& canvas);
};
