#include "scenes/SceneRegistry.h"

#include "platform/engine/SceneManager.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes) {
    (void)scenes;
}
