#include "scenes/GamePlayScreens.h"

#include "platform/engine/FrameLoop.h"
#include "protocol/GamePlayRequest.h"

PlayerJoining& GamePlayScreens::BuildPlayerJoiningView(ludo::ViewObject& parent) {
    return PlayerJoining::Build(parent.CreateChild("PlayerJoining"));
}

Result& GamePlayScreens::BuildResultView(ludo::ViewObject& parent) {
    return Result::Build(parent.CreateChild("result_Obj"));
}

Setting& GamePlayScreens::BuildSettingView(ludo::ViewObject& parent) {
    return Setting::Build(parent.CreateChild("setting_Panel_Obj"));
}

TournamentPlayerJoining& GamePlayScreens::BuildTournamentPlayerJoiningView(ludo::ViewObject& parent) {
    ludo::ViewObject& screen = parent.CreateChild("TournamentPlayerJoining");
    screen.SetActive(false);
    return TournamentPlayerJoining::Build(screen);
}

TournamentResult& GamePlayScreens::BuildTournamentResultView(ludo::ViewObject& parent) {
    return TournamentResult::Build(parent.CreateChild("TournamentResult"));
}

GamePlayScreens GamePlayScreens::Build(ludo::ViewObject& parent, GamePlayCommunication& communication) {
    GamePlayScreens screens;
    const auto owner = ludo::MakeHandle(&communication);
    screens.playerJoining = &BuildPlayerJoiningView(parent);
    screens.playerJoining->communication = owner;
    communication.playerJoining = screens.playerJoining->AsMatchmakingScreen();
    screens.result = &BuildResultView(parent);
    screens.result->communication = owner;
    screens.setting = &BuildSettingView(parent);
    screens.setting->communication = owner;
    screens.tournamentPlayerJoining = &BuildTournamentPlayerJoiningView(parent);
    screens.tournamentPlayerJoining->communication = owner;
    screens.tournamentResult = &BuildTournamentResultView(parent);
    screens.tournamentResult->communication = owner;
    return screens;
}

std::shared_ptr<TableRequests> GamePlayScreens::FindGamePlayRequest() {
    ludo::FrameLoop* loop = ludo::FrameLoop::Current();
    GamePlayRequest* request = loop != nullptr ? loop->FindObjectOfType<GamePlayRequest>() : nullptr;
    if (request == nullptr) {
        return nullptr;
    }
    // Aliasing the component: a finder's caller that keeps it can tell when the sender is gone.
    return std::shared_ptr<TableRequests>(request->shared_from_this(), static_cast<TableRequests*>(request));
}

TournamentScreens GamePlayScreens::Tournament() const {
    TournamentScreens tournament;
    tournament.lobby = ludo::MakeHandle(tournamentPlayerJoining);
    tournament.result = ludo::MakeHandle(tournamentResult);
    return tournament;
}

TournamentScreens GamePlayScreens::TournamentOf(ludo::ViewObject& canvas) {
    TournamentScreens tournament;
    if (ludo::ViewObject* lobby = canvas.Find("TournamentPlayerJoining")) {
        tournament.lobby = ludo::MakeHandle(lobby->GetComponent<TournamentPlayerJoining>());
    }
    if (ludo::ViewObject* result = canvas.Find("TournamentResult")) {
        tournament.result = ludo::MakeHandle(result->GetComponent<TournamentResult>());
    }
    return tournament;
}
