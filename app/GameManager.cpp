#include "app/GameManager.h"

#include <vector>

#include "app/LobbyWebViewHost.h"
#include "platform/KeyInput.h"
#include "platform/PlatformServices.h"
#include "platform/ScreenPolicy.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() {
    Instance = this;
}

GameManager::~GameManager() {
    Unsubscribe();
    if (Instance == this) {
        Instance = nullptr;
    }
}

void GameManager::Awake() {
    Loop().Scenes().DontDestroyOnLoad(Object());
}

void GameManager::OnEnable() {
    isClose = false;
    isBack = false;
    if (logHook_ == 0) {
        logHook_ = ludo::Log::AddHook([this](const std::string& text, const std::string& stack,
                                             ludo::LogType type) { HandleLog(text, stack, type); });
    }
}

void GameManager::Start() {
    Loop().SetTargetFrameRate(kTargetFrameRate);
    // A platform without a screen policy (headless) has nothing to keep awake.
    if (const auto& screen = ludo::PlatformServices::Current().screen) {
        screen->SetRunInBackground(true);
        screen->SetScreenNeverSleeps(true);
    }
}

void GameManager::LateUpdate() {
    const auto& keys = ludo::PlatformServices::Current().keyInput;
    if (!keys || !keys->GetKeyDown(ludo::kKeyEscape)) {
        return;
    }
    if (Loop().Scenes().ActiveScene().BuildIndex() != kLobbyBuildIndex) {
        return;
    }
    LobbyWebViewHost* host = FindLobbyWebViewHost();
    if (host != nullptr && host->HasWebView()) {
        host->RunScript("onBackPressed()");
    }
}

void GameManager::OnDisable() {
    Unsubscribe();
}

void GameManager::OnDestroy() {
    isClose = true;
    isBack = true;
}

void GameManager::QuitApplication() {
    isClose = true;
    Loop().Quit();
}

void GameManager::HandleLog(const std::string& logString, const std::string& stackTrace,
                            ludo::LogType /*type*/) {
    // The copies are made before the lock so that the lock is held only for two moves.
    LastLog line{logString, stackTrace};
    std::lock_guard lock(logLock_);
    lastLog_ = std::move(line);
}

GameManager::LastLog GameManager::ReadLastLog() const {
    std::lock_guard lock(logLock_);
    return lastLog_;
}

LobbyWebViewHost* GameManager::FindLobbyWebViewHost() const {
    std::vector<ludo::Component*> components;
    Object().GetComponentsInChildren<ludo::Component>(components);
    for (ludo::Component* component : components) {
        if (auto* host = dynamic_cast<LobbyWebViewHost*>(component)) {
            return host;
        }
    }
    return nullptr;
}

void GameManager::Unsubscribe() {
    if (logHook_ != 0) {
        ludo::Log::RemoveHook(logHook_);
        logHook_ = 0;
    }
}

bool GameManager::Debugging() {
    return Instance != nullptr && Instance->isDebug;
}

void GameManager::DebugLog(std::string_view text) {
    if (Debugging()) {
        ludo::Log::Info(text);
    }
}
