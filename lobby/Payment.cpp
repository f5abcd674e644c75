/*
 * Shows the picture held by the loader while a browser tab has the payment page, then leads back
 * to the lobby. Start wires the button and opens the tab; the button, the escape key and a resume
 * of the app all end in BackBtn, which loads the lobby scene.
 */
#include "lobby/Payment.h"

#include "app/GameManager.h"
#include "device/TzSoundManager.h"
#include "platform/Intents.h"
#include "platform/KeyInput.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ViewObject.h"
#include "screens/Loader.h"

void Payment::OnEnable() {
    ludo::RawImage* image = backImage.Get();
    GameManager* root = GameManager::Instance;
    ludo::ViewObject* loaderObject = root != nullptr ? root->Loader_Obj.Get() : nullptr;
    const Loader* loader = loaderObject != nullptr ? loaderObject->GetComponent<Loader>() : nullptr;
    if (image != nullptr && loader != nullptr) {
        image->texture = loader->texture;
    }
}

void Payment::Start() {
    if (ludo::Button* button = backBtn.Get()) {
        button->AddListener(this, [this] {
            if (TzSoundManager::Instance != nullptr) {
                TzSoundManager::Instance->Click_Sound();
            }
            BackBtn();
        });
    }
    // The web view host stores paymentUrl just before it loads this scene, so it is ready here.
    OpenCustomTab_Android(GameManager::Instance != nullptr ? GameManager::Instance->paymentUrl : "");
}

void Payment::Update() {
    const auto& keys = ludo::PlatformServices::Current().keyInput;
    if (keys && keys->GetKeyDown(ludo::kKeyEscape)) {
        BackBtn();
    }
}

void Payment::OnApplicationPause(bool paused) {
    if (paused) {
        ludo::Log::Info("App Paused");
        return;
    }
    ludo::Log::Info("App Resumed");
    // Tells a return from the browser from a resume that comes before Start has tried to open the
    // tab.
    if (isLoaded) {
        ludo::Log::Info("App Resumed is Loaded");
        BackBtn();
    }
}

void Payment::OpenCustomTab_Android(const std::string& url) {
    // Set ahead of the service check, so a resume leads back to the lobby even where no tab could
    // be opened.
    isLoaded = true;
    const auto& intents = ludo::PlatformServices::Current().intents;
    if (!intents) {
        ludo::Log::Warning("Custom Chrome Tabs are only supported on Android.");
        return;
    }
    intents->OpenCustomTab(url);
}

void Payment::BackBtn() {
    Loop().Scenes().LoadScene("MainDashBoard", ludo::LoadSceneMode::Single);
}
