#pragma once

#include "scenes/GamePlayScene.h"

namespace ludo {
class SceneManager;
}

// The app's scenes by name and build index: "Splash" 0, "MainDashBoard" 1, "GamePlayScene" 2 and
// "PaymentScene" 3. A scene whose builder is not part of this build is left out, and loading it is refused.
class SceneRegistry {
  public:
    // `game` puts the caller's parts into the game screen (a replay's broker session).
    static void RegisterAll(ludo::SceneManager& scenes, GamePlayScene::Options game = {});
};
