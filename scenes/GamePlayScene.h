#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GameScreenServices.h"
#include "transport/BrokerSession.h"

// The builder of the game screen, "GamePlayScene": the whole view tree of a table (board, seats, tokens,
// dice, timers, the strategy strip, the start count-down, the prize lines, the finish effect, the
// notices, the settings and refresh buttons) with the screens around it (matchmaking, result, settings,
// tournament), laid out for a 1080 x 1920 portrait screen, with every field of the game's components
// wired and every object a field holds named after it. The alert and the loader are the app root's.
class GamePlayScene {
  public:
    static constexpr const char* kName = "GamePlayScene";
    static constexpr int kBuildIndex = 2;

    // What a caller may put in place of the app's own parts.
    struct Options {
        // The broker session of the board and the communication object; null uses the app's
        // RabbitMQClient.
        std::shared_ptr<BrokerSession> session;
        // Adjusts the calls of the game screen into the rest of the app after they are bound to it.
        std::function<void(GameScreenServices&)> services;
        // What the network icon probes when the launch record names no address; empty keeps the
        // build's default.
        std::string probeAddress;
        // Closes the broker session before the Refresh button reloads the screen; null closes the app's.
        std::function<void(std::function<void()> closed)> closeSession;
        // The hand history's folder, where finished games are kept; empty keeps none.
        std::filesystem::path historyFolder;
    };

    static void Register(ludo::SceneManager& scenes, Options options = {});
    // Builds the screen into `scene` and activates it; returns its root, "Canvas".
    static ludo::ViewObject& Build(ludo::Scene& scene, const Options& options = {});
};
