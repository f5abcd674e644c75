#include "scenes/SceneRegistry.h"

#include <utility>

#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes, GamePlayScene::Options game) {
    scenes.Register("Splash", 0, BuildSplashScene);
    GamePlayScene::Register(scenes, std::move(game));
}
