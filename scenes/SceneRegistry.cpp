#include "scenes/SceneRegistry.h"

#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes) {
    GamePlayScene::Register(scenes);
}
