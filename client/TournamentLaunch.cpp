/*
 * Opens the tournament record's lobby view once. TryOpen is meant to be called again until it
 * returns true; false means that the canvas or its lobby is not there yet.
 */
#include "client/TournamentLaunch.h"

#include "platform/engine/FrameLoop.h"
#include "protocol/GamePlayCommunication.h"
#include "scenes/GamePlayScreens.h"

bool TournamentLaunch::TryOpen(ludo::FrameLoop& loop, std::string& error) {
    if (done_) {
        return true;
    }
    const auto* communication = loop.FindObjectOfType<GamePlayCommunication>();
    ludo::ViewObject* canvas = communication != nullptr ? communication->Object().Parent() : nullptr;
    if (canvas == nullptr) {
        return false;
    }
    TournamentScreens screens = GamePlayScreens::TournamentOf(*canvas);
    if (!screens.lobby) {
        return false;
    }
    // Set before opening, so a failed attempt is not repeated: it returns true with error filled.
    done_ = true;
    if (!screens.Open(record_, TournamentScreens::View::Lobby, error)) {
        error = "the tournament record cannot be shown: " + error;
    }
    return true;
}
