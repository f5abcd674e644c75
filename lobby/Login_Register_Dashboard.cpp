/*
 * Hands the scene's web view to the web view host and reacts to two signals from it. When the host
 * is ready, StartScene follows two seconds later, switches the camera on and unloads the other
 * scenes. When the page joins a table, the loader is hidden and the game scene replaces the lobby.
 * CreateNewGamePlay and CreateNewGame work apart from this: they drop the front game object of the
 * list and add a fresh one a second later.
 */
#include "lobby/Login_Register_Dashboard.h"

#include <string>

#include "app/GameManager.h"
#include "lobby/WebViewManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

void Login_Register_Dashboard::Start() {
    ludo::Scene* scene = Object().GetScene();
    if (GameManager::Instance != nullptr && scene != nullptr) {
        GameManager::Instance->sceneName_ID = scene->Name() + " : " + std::to_string(scene->BuildIndex());
    }
    WebViewManager* host = WebViewManager::Instance;
    if (host == nullptr) {
        return;
    }
    // Set before LoadIndex, so the action is in place before the page can send a launch. The host
    // calls it with true once the launch record has been read.
    host->action = ludo::Guarded(this, [this](bool join) { Join(join); });
    host->LoadIndex(webViewComponent,
                    ludo::Guarded(this, [this] { Invoke("StartScene", 2.0, [this] { StartScene(); }); }));
}

void Login_Register_Dashboard::Join(bool join) {
    if (!join) {
        return;
    }
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->isBack = false;
    }
    OnWebViewDisposed();
}

void Login_Register_Dashboard::OnWebViewDisposed() {
    if (GameManager::Instance != nullptr) {
        if (ludo::ViewObject* loader = GameManager::Instance->Loader_Obj.Get()) {
            loader->SetActive(false);
        }
    }
    Loop().Scenes().LoadScene("GamePlayScene", ludo::LoadSceneMode::Single);
}

void Login_Register_Dashboard::StartScene() {
    if (ludo::ViewObject* camera = Camera_Obj.Get()) {
        camera->SetActive(true);
    }
    ludo::SceneManager& scenes = Loop().Scenes();
    for (ludo::Scene* scene : scenes.LoadedScenes()) {
        if (scene->Name() != "MainDashBoard") {
            scenes.UnloadScene(scene->Name());
        }
    }
}

void Login_Register_Dashboard::CreateNewGamePlay() {
    if (!GamePlay_Objs.empty()) {
        if (ludo::ViewObject* first = GamePlay_Objs.front().Get()) {
            first->SetActive(false);
            first->Destroy();
        }
        // The entry goes even when its object is already gone, so a dead handle does not stay at
        // the front.
        GamePlay_Objs.erase(GamePlay_Objs.begin());
    }
    Invoke("CreateNewGame", 1.0, [this] { CreateNewGame(); });
}

void Login_Register_Dashboard::CreateNewGame() {
    ludo::ViewObject* container = GamePlay_Container.Get();
    if (container == nullptr || !GamePlay.Valid()) {
        return;
    }
    ludo::ViewObject& game = GamePlay.Instantiate(*container);
    game.SetActive(true);
    GamePlay_Objs.push_back(game.GetHandle());
}
