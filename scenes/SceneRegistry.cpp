/*
 * Registers the app's scenes with their builders and adds the way back to the lobby to the game
 * screen's services. The other builders are passed on as they are.
 */
#include "scenes/SceneRegistry.h"

#include <utility>

#include "lobby/WebViewManager.h"
#include "platform/engine/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainDashBoardScene.h"
#include "scenes/PaymentScene.h"
#include "scenes/SplashScene.h"

void SceneRegistry::RegisterAll(ludo::SceneManager& scenes, GamePlayScene::Options game) {
    scenes.Register("Splash", 0, BuildSplashScene);
    scenes.Register("MainDashBoard", 1, BuildMainDashBoardScene);
    // The way back to the lobby runs on the web view host, which outlives the game scene it unloads.
    game.services = [adjust = std::move(game.services)](GameScreenServices& services) {
        // The host is looked up at the time of the call, not now; without one the request does
        // nothing.
        services.ReferashPage = [](ludo::Handle<ludo::ViewObject> closingLoader) {
            if (WebViewManager* host = WebViewManager::Instance) {
                host->StartRoutine(host->ReferashPage(std::move(closingLoader)));
            }
        };
        // The caller's own adjustment runs last, so it can replace the ReferashPage set above.
        if (adjust) {
            adjust(services);
        }
    };
    GamePlayScene::Register(scenes, std::move(game));
    scenes.Register("PaymentScene", 3, BuildPaymentScene);
}
