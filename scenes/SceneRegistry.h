#pragma once

namespace ludo {
class SceneManager;
}

// The app's scenes by name and build index: "Splash" 0, "MainDashBoard" 1, "GamePlayScene" 2 and
// "PaymentScene" 3. A scene whose builder is not part of this build is left out, and loading it is refused.
class SceneRegistry {
  public:
    static void RegisterAll(ludo::SceneManager& scenes);
};
