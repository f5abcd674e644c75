/*
 * Start launches a routine that waits a tenth of a second before enabling the dashboard; the
 * handle is read only after that wait, and a null one is skipped.
 */
#include "app/SceneControl.h"

#include "app/GameManager.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"

void SceneControl::Start() {
    StartRoutine(EnableDashboard());
}

ludo::Routine SceneControl::EnableDashboard() {
    co_await ludo::Wait(0.1);
    if (ludo::Behaviour* dashboard = login_Register_Dashboard.Get()) {
        dashboard->SetEnabled(true);
    }
}

void SceneControl::UnLoadScene() {
    Loop().Scenes().UnloadScene("Splash", [] { GameManager::DebugLog("Scene unloaded successfully."); });
}
