#pragma once

#include <string>

#include "app/GameManager.h"

namespace ludo {
class FrameLoop;
}

// The application root as the client program opens it: the object that survives every scene, with
// GameManager, the sound manager, the broker session, the shared alert and loader, the local web server
// and the web lobby's parts.
class AppRoot {
  public:
    struct Settings {
        // The server environment of the run.
        GameManager::Environment environment = GameManager::Environment::Production;
        // "scheme://host:port" of the REST server; empty keeps the environment's.
        std::string restHost;
        bool debug = false;
        // The logged-in user (a LoginResponse JSON) and the launch record (a GameInfo_Response JSON); empty
        // when not given.
        std::string userJson;
        std::string launchJson;
    };

    // Makes the root in the scene that survives scene changes and applies the settings that do not need
    // a launch record.
    static GameManager& Create(ludo::FrameLoop& loop, const Settings& settings);
    // The start of a normal run: the splash scene, which goes on to the lobby.
    static void Start(ludo::FrameLoop& loop, const Settings& settings);
    // What the splash and the lobby would have done before a game, then the game screen for the launch
    // record. False with the reason when the record cannot be read.
    static bool Launch(ludo::FrameLoop& loop, const Settings& settings, std::string& error);
};
