/*
 * Runs the splash: compares the server's web content version with the stored one, fetches and
 * unpacks a newer archive, and loads the lobby once a minimum time has passed. The steps follow
 * one another through delayed calls and callbacks, from Begin to WebContentStep, OnZipDownloaded,
 * Unpack, OnUnpacked, Finish, CheckMinimumTime and LoadLobby; with nothing newer, WebContentStep
 * goes straight to Finish. A refused address, a failed download or a failed unpacking ends in
 * ShowWhoops, whose button starts again at Begin.
 */
#include "startup/SplashScript.h"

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
#include "startup/SimpleHTTPServer.h"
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

SplashScript::SplashScript() = default;

// The worker goes first: it stops an unpacking under way and waits for it, so nothing of it outlives us.
SplashScript::~SplashScript() = default;

void SplashScript::Awake() {
    // Counting starts here and not in Finish, so time spent downloading and unpacking counts
    // towards the minimum.
    InvokeRepeating("Timer", kTickFirst, kTickInterval, [this] { timeIndex += kTickStep; });
    Content().RemoveLeftovers();
}

void SplashScript::OnEnable() {
    Begin();
}

// Also the entry point of a retry, which is why it puts the bar back to zero.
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
    // The short delay leads back to Begin, so a retry reads and compares the versions anew.
    alert->ShowMessage_WithOk(
        "Whoops!", text, ludo::Guarded(this, [this](bool) { Invoke("Begin", 0.1, [this] { Begin(); }); }));
}

void SplashScript::WebContentStep() {
    const VersionManager::ResponsePacket packet = Versions();
    const std::string stored = TzPreference::getHtmlVersion();
    const auto server = VersionManager::ReadDouble(packet.versionCode);
    const auto local = VersionManager::ReadDouble(stored);
    if (!server || !local) {
        // Names the server's text if that one is unreadable, otherwise the stored one. Nothing
        // further is scheduled after this, so the splash stops here.
        const std::string error = "'" + (server ? stored : packet.versionCode) + "' is not a version number";
        GameManager::DebugLog("Exception : " + error);
        if (ModalAlert* alert = ModalAlert::ShowOnRoot()) {
            alert->ShowMessage("Alert", "Exception : " + error, nullptr);
        }
        return;
    }
    // Compared as decimal numbers: server 1.3 against stored 1.2 downloads, while an equal or
    // lower server version leaves the local content as it is.
    if (*server > *local) {
        if (ludo::ViewObject* panel = Panel_Obj.Get()) {
            panel->SetActive(true);
        }
        SetProgress(0, "-");
        // An empty answer means that the address is accepted; otherwise the text is the reason
        // shown to the player.
        if (const std::string refused = TzConstants::HostDeatils::RefuseUrl(packet.newZipUrl);
            !refused.empty()) {
            ShowWhoops(refused);
            return;
        }
        progress_ = 0;
        download_ = TzCommon::Functions::DownloadFile(
            packet.newZipUrl, Content().ZipPath().string(),
            ludo::Guarded(this,
                          [this](float p) {
                              // The full bar is left to OnZipDownloaded, which sets it only on
                              // success. At p = 50 the bar stands at 50 and progress_ at half of
                              // kDownloadShare.
                              if (p < 100) {
                                  SetProgress(p, VersionUpdater::PercentText(p));
                                  progress_ = kDownloadShare * p / 100;
                              }
                          }),
            ludo::Guarded(this, [this](bool ok, const std::string& text) { OnZipDownloaded(ok, text); }),
            packet.newZipSha256, WebContent::kMaxArchiveBytes);
        return;
    }
    SetProgress(100, "100%");
    progress_ = 1;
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
    progress_ = kDownloadShare;
    Unpack();
}

// The archive is read from its file and unpacked on the worker, so that the splash keeps drawing; the
// result and the progress come back through the loop's post queue while this script exists.
void SplashScript::Unpack() {
    // Made on first use and kept, so an unpacking after a retry runs on the same worker.
    if (!worker_) {
        worker_ = std::make_unique<ludo::WorkerThread>();
    }
    unpacking_ = true;
    // Fetched here, on the loop's side, so that the job does not have to reach through `this` from
    // the worker.
    ludo::PostQueue* posts = &Loop().Posts();
    const std::weak_ptr<const void> receiver = weak_from_this();
    auto onProgress = ludo::Guarded(
        this, [this](float share) { progress_ = kDownloadShare + (1 - kDownloadShare) * share; });
    auto onDone =
        ludo::Guarded(this, [this](const TzCommon::Functions::ExtractResult& result) { OnUnpacked(result); });
    worker_->Run([content = Content(), posts, receiver, onProgress, onDone](std::stop_token stop) mutable {
        TzCommon::Functions::ExtractLimits limits;
        limits.stop = stop;
        std::size_t lastPercent = 0;
        limits.progress = [&](std::size_t done, std::size_t total) {
            // An archive with no entries counts as complete, which also avoids dividing by zero.
            const std::size_t percent = total == 0 ? 100 : done * 100 / total;
            // Posts only when the whole percent changes, so 5000 steps cause about 100 posts
            // instead of 5000.
            if (percent != lastPercent) {
                lastPercent = percent;
                posts->Post(receiver, [onProgress, percent]() mutable { onProgress(percent / 100.0f); });
            }
        };
        TzCommon::Functions::ExtractResult result = content.InstallFrom(content.ZipPath(), limits);
        posts->Post(receiver, [onDone, result = std::move(result)]() mutable { onDone(result); });
    });
}

void SplashScript::OnUnpacked(const TzCommon::Functions::ExtractResult& result) {
    unpacking_ = false;
    if (!result.ok) {
        ShowWhoops(result.error);
        return;
    }
    // The local web server may still hold files of the folder that was just replaced.
    if (SimpleHTTPServer* server = SimpleHTTPServer::Instance) {
        server->Invalidate();
    }
    // Stored only now: a version whose files are not all in place would never be fetched again.
    TzPreference::saveHtmlVersion(Versions().versionCode);
    progress_ = 1;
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
    // Checked again every 0.1 seconds until the ticks from Awake reach the minimum.
    if (timeIndex >= kMinimumTimeIndex) {
        LoadLobby();
        return;
    }
    Invoke("CheckMinimumTime", 0.1, [this] { CheckMinimumTime(); });
}

void SplashScript::LoadLobby() {
    // OnEnable runs Begin each time, so more than one chain can arrive here; only the first may
    // load the lobby.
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
    // The routine may run on the root and outlast this script, hence the guard around the
    // callback.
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
    // Unlike ShowWhoops, no handler is passed, so closing the alert does not retry;
    // lobbyRequested_ also stays set.
    alert->ShowMessage_WithOk("Alert", text, nullptr);
}
