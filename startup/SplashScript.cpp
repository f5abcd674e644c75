#include "startup/SplashScript.h"

#include <fstream>
#include <iterator>

#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "app/TzConstants.h"
#include "app/TzPreference.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/ScreenPolicy.h"
#include "platform/Uuid.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "startup/VersionManager.h"
#include "startup/VersionUpdater.h"
#include "startup/WebContent.h"

namespace {

WebContent Content() {
    return WebContent(ludo::DataFolder::Path(), TzConstants::HostDeatils::GetFolderName());
}

VersionManager::ResponsePacket Versions() {
    if (VersionManager* versions = VersionManager::Instance) {
        return *versions->data->responsePacket;
    }
    return {};
}

}  // namespace

void SplashScript::Awake() {
    InvokeRepeating("Timer", kTickFirst, kTickInterval, [this] { timeIndex += kTickStep; });
    Content().RemoveLeftovers();
}

void SplashScript::OnEnable() {
    Begin();
}

void SplashScript::Begin() {
    if (GameManager* root = GameManager::Instance) {
        if (ludo::Scene* scene = Object().GetScene()) {
            root->sceneName_ID = scene->Name() + " : " + std::to_string(scene->BuildIndex());
        }
    }
    if (ludo::Slider* bar = slider.Get()) {
        bar->minValue = 0;
        bar->maxValue = 100;
        bar->SetValue(0);
    }
    if (const auto& screen = ludo::PlatformServices::Current().screen) {
        screen->SetScreenNeverSleeps(true);
    }
    Invoke("WebContentStep", 0.2, [this] { WebContentStep(); });
}

void SplashScript::SetProgress(float value, const std::string& text) {
    if (ludo::Slider* bar = slider.Get()) {
        bar->SetValue(value);
    }
    if (ludo::TextLabel* label = persentage_Text.Get()) {
        label->text = text;
    }
}

void SplashScript::ShowWhoops(const std::string& text) {
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        ludo::Log::Error("No alert to show: " + text);
        return;
    }
    alert->ShowMessage_WithOk(
        "Whoops!", text, ludo::Guarded(this, [this](bool) { Invoke("Begin", 0.1, [this] { Begin(); }); }));
}

void SplashScript::WebContentStep() {
    const VersionManager::ResponsePacket packet = Versions();
    const std::string stored = TzPreference::getHtmlVersion();
    const auto server = VersionManager::ReadDouble(packet.versionCode);
    const auto local = VersionManager::ReadDouble(stored);
    if (!server || !local) {
        const std::string error = "'" + (server ? stored : packet.versionCode) + "' is not a version number";
        GameManager::DebugLog("Exception : " + error);
        if (ModalAlert* alert = ModalAlert::ShowOnRoot()) {
            alert->ShowMessage("Alert", "Exception : " + error, nullptr);
        }
        return;
    }
    if (*server > *local) {
        if (ludo::ViewObject* panel = Panel_Obj.Get()) {
            panel->SetActive(true);
        }
        SetProgress(0, "-");
        if (const std::string refused = VersionManager::RefuseUrl(packet.newZipUrl); !refused.empty()) {
            ShowWhoops(refused);
            return;
        }
        download_ = TzCommon::Functions::DownloadFile(
            packet.newZipUrl, Content().ZipPath().string(),
            ludo::Guarded(this,
                          [this](float p) {
                              if (p < 100) {
                                  SetProgress(p, VersionUpdater::PercentText(p));
                              }
                          }),
            ludo::Guarded(this, [this](bool ok, const std::string& text) { OnZipDownloaded(ok, text); }),
            packet.newZipSha256);
        return;
    }
    SetProgress(100, "100%");
    Finish();
}

void SplashScript::OnZipDownloaded(bool ok, const std::string& text) {
    download_.reset();
    if (!ok) {
        ShowWhoops(text);
        return;
    }
    if (ludo::Slider* bar = slider.Get()) {
        bar->SetValue(100);
    }
    const WebContent content = Content();
    std::ifstream in(content.ZipPath(), std::ios::binary);
    const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        ShowWhoops("Cannot read the downloaded web content");
        return;
    }
    const auto unpacked = content.Install(archive);
    if (!unpacked.ok) {
        ShowWhoops(unpacked.error);
        return;
    }
    // Stored only now: a version whose files are not all in place would never be fetched again.
    TzPreference::saveHtmlVersion(Versions().versionCode);
    Finish();
}

void SplashScript::Finish() {
    if (GameManager* root = GameManager::Instance) {
        root->Guid = ludo::Uuid::NewV4();
        root->isBack = true;
    }
    Invoke("CheckMinimumTime", 0.1, [this] { CheckMinimumTime(); });
}

void SplashScript::CheckMinimumTime() {
    if (timeIndex >= kMinimumTimeIndex) {
        LoadLobby();
        return;
    }
    Invoke("CheckMinimumTime", 0.1, [this] { CheckMinimumTime(); });
}

void SplashScript::LoadLobby() {
    if (lobbyRequested_) {
        return;
    }
    lobbyRequested_ = true;
    // The splash stays loaded underneath until the lobby unloads it. The load runs on the root, which
    // outlives both scenes; without a root this scene loads it itself.
    ludo::Behaviour* runner = GameManager::Instance;
    if (runner == nullptr || !runner->IsActiveAndEnabled()) {
        runner = this;
    }
    auto answer = ludo::Guarded(this, [this](bool loaded) {
        if (!loaded) {
            ShowStop(kLobbyFailed);
        }
    });
    runner->StartRoutine(TzConstants::Scene::LoadYourAsyncScene(kLobbyScene, {}, std::move(answer)));
}

void SplashScript::ShowStop(const std::string& text) {
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        ludo::Log::Error("No alert to show: " + text);
        return;
    }
    alert->ShowMessage_WithOk("Alert", text, nullptr);
}
