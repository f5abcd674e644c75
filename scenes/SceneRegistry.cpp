#include "scenes/SceneRegistry.h"

#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SplashScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes) {
    scenes.Register("Splash", 0, BuildSplashScene);
    GamePlayScene::Register(scenes);
}
