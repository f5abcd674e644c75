#include "scenes/SceneRegistry.h"

#include "lobby/WebViewManager.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainDashBoardScene.h"
#include "scenes/PaymentScene.h"
#include "scenes/SplashScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes) {
    scenes.Register("Splash", 0, BuildSplashScene);
    scenes.Register("MainDashBoard", 1, BuildMainDashBoardScene);
    GamePlayScene::Options game;
    game.services = [](GameScreenServices& services) {
        // The way back to the lobby runs on the web view host, which outlives the game scene it unloads.
        services.ReferashPage = [](ludo::Handle<ludo::ViewObject> closingLoader) {
            if (WebViewManager* host = WebViewManager::Instance) {
                host->StartRoutine(host->ReferashPage(std::move(closingLoader)));
            }
        };
    };
    GamePlayScene::Register(scenes, std::move(game));
    scenes.Register("PaymentScene", 3, BuildPaymentScene);
}
