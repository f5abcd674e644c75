#include "scenes/SceneRegistry.h"

#include <utility>

#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes, GamePlayScene::Options game) {
    GamePlayScene::Register(scenes, std::move(game));
}
