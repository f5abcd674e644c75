/*
 * Runs the version gate of the start-up as a chain of callbacks. Start wires the buttons and sends
 * the request; the answer leads to a retry alert, to the update panel or, after a short delay, to
 * the splash on the same object. On the panel a click starts the download, whose success calls the
 * installer and reveals a button for calling it again. The panel and the download take the
 * server's answer from VersionManager::Instance. No step of the update path leads on to the
 * splash.
 */
#include "startup/VersionUpdater.h"

#include <cmath>
#include <filesystem>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "app/ServerController.h"
#include "app/TzConstants.h"
#include "device/TzSoundManager.h"
#include "platform/DataFolder.h"
#include "platform/Installer.h"
#include "platform/Log.h"
#include "platform/PlatformServices.h"
#include "platform/PreferenceStore.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Scene.h"
#include "platform/net/HttpClient.h"
#include "startup/SplashScript.h"
#include "startup/VersionManager.h"
#include "startup/WebContent.h"

namespace {

// A handle that yields no object is skipped, so the steps below also run in a scene that lacks
// some of these panels.
void SetShown(const ludo::Handle<ludo::ViewObject>& object, bool shown) {
    if (ludo::ViewObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetShown(const ludo::Handle<ludo::Button>& button, bool shown) {
    if (ludo::Button* b = button.Get()) {
        b->Object().SetActive(shown);
    }
}

void ClickFeedback() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
        sounds->Viberate();
    }
}

}  // namespace

std::string VersionUpdater::PackagePath() {
    return ludo::DataFolder::Path().string() + "/" + TzConstants::HostDeatils::APK_FILE_NAME + ".apk";
}

std::string VersionUpdater::PercentText(float percent) {
    // In the default rounding mode nearbyint takes halves to the even neighbour: 12.5 gives "12%"
    // and 13.5 gives "14%".
    return std::to_string(static_cast<long>(std::nearbyint(percent))) + "%";
}

void VersionUpdater::Awake() {
    // Clears a package left by an earlier run before Start wires the install button, which is
    // meant for a file downloaded in this run.
    WebContent::RemoveWithPartials(PackagePath());
}

void VersionUpdater::Start() {
    // The storage and install permissions a phone asks for are granted to a desktop app; a platform
    // that asks for them would do it here, without waiting for the answers.
    if (ludo::Button* update = Update_Btn.Get()) {
        update->AddListener(this, [this] {
            ClickFeedback();
            StartPackageDownload();
        });
    }
    if (ludo::Button* install = forceUpdate_Btn.Get()) {
        install->AddListener(this, [this] {
            ClickFeedback();
            InstallApp(PackagePath());
        });
    }
    if (ludo::Slider* slider = Slider_Slide.Get()) {
        // Download progress arrives in percent and goes to the slider unscaled.
        slider->minValue = 0;
        slider->maxValue = 100;
    }
    if (GameManager* root = GameManager::Instance) {
        if (ludo::Scene* scene = Object().GetScene()) {
            root->sceneName_ID = scene->Name() + " : " + std::to_string(scene->BuildIndex());
        }
    }
    CheckVersion();
}

void VersionUpdater::CheckVersion() {
    const std::string url = TzConstants::Api::GET_API_VERSION();
    GameManager::DebugLog("Url: " + url);
    if (!client_) {
        client_ = ServerController::Client();
    }
    // A refused address is turned into a failed response, so it takes the same alert and retry
    // path as a network error, and no request is sent.
    if (std::string refused = TzConstants::HostDeatils::RefuseUrl(url); !refused.empty()) {
        ludo::HttpResponse response;
        response.errorKind = ludo::HttpError::InvalidRequest;
        response.error = std::move(refused);
        OnVersionAnswer(response);
        return;
    }
    ludo::HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(static_cast<long>(kVersionTimeoutSeconds * 1000));
    client_->Send(std::move(request), weak_from_this(),
                  ludo::Guarded(this, [this](ludo::HttpResponse response) { OnVersionAnswer(response); }));
}

// A positive answer checks again after 1.5 s, with no limit on the rounds; the other answer quits.
// Without an alert the message is only logged and no retry is scheduled.
void VersionUpdater::ShowVersionFailure(const std::string& message) {
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        ludo::Log::Error("No alert to show: " + message);
        return;
    }
    alert->ShowMessage("Whoops!", message, ludo::Guarded(this, [this](bool ok) {
                           if (ok) {
                               Invoke("CheckVersion", kRetryDelay, [this] { CheckVersion(); });
                           } else if (GameManager* root = GameManager::Instance) {
                               root->QuitApplication();
                           }
                       }));
}

void VersionUpdater::OnVersionAnswer(const ludo::HttpResponse& response) {
    if (!response.Ok()) {
        GameManager::DebugLog("Version check failed: " + response.error);
        ShowVersionFailure("No Internet Connection found. Check your connection or try again.\n" +
                           response.error);
        return;
    }
    GameManager::DebugLog("Received: " + response.body);
    ludo::JsonReadStatus status;
    std::shared_ptr<VersionManager::Root> answer =
        TzCommon::Functions::ToObj_FromJson<VersionManager::Root>(response.body, &status);
    if (!answer) {
        ShowVersionFailure("The server's answer could not be read. Try again.\n" + status.error);
        return;
    }
    if (VersionManager* versions = VersionManager::Instance) {
        // Stored before the comparison, because PackageUpdateRequired and StartPackageDownload
        // read the offered version, address and digest from here.
        versions->data = answer;
    }
    // An answer that reports no success is not compared; the start-up goes on to the splash.
    if (answer->success && answer->errorCode == 0) {
        std::string offered = answer->responsePacket->apkVersionCode;
        // An empty version counts as 1.0, which is not above the default installed 1.0, so it asks
        // for no update.
        if (offered.empty()) {
            offered = "1.0";
        }
        // Both texts are read as decimals: an offered 1.2 against an installed 1.0 opens the
        // update panel, while equal numbers pass. If one cannot be read the message names it, and
        // the offered one when both fail.
        const auto server = VersionManager::ReadSingle(offered);
        const auto installed = VersionManager::ReadSingle(installedVersion);
        if (!server || !installed) {
            ShowVersionFailure("The server's answer could not be read. Try again.\nVersion " +
                               (server ? installedVersion : offered) + " is not a number");
            return;
        }
        if (*server > *installed) {
            PackageUpdateRequired();
            return;
        }
    }
    Invoke("StartGameLoad", 0.1, [this] { StartGameLoad(); });
}

void VersionUpdater::PackageUpdateRequired() {
    if (const auto& preferences = ludo::PlatformServices::Current().preferences) {
        // Wipes the whole preference store, not just entries of the start-up.
        preferences->DeleteAll();
    }
    SetShown(ApkDownload_Obj, true);
    if (ludo::TextLabel* text = message_Text.Get()) {
        // The reference extends the life of the temporary pointer to the end of the block; without
        // a manager the default packet's 0.0 is shown.
        const auto& packet = VersionManager::Instance != nullptr
                                 ? VersionManager::Instance->data->responsePacket
                                 : std::make_shared<VersionManager::ResponsePacket>();
        text->text = "Keep your app updated to enjoy the best experience.\n" + installedVersion + " to " +
                     packet->apkVersionCode + " version.";
    }
    SetShown(FirstScene_Obj, true);
    SetShown(ApkDownload_Obj, true);
}

void VersionUpdater::SetProgress(float value, const std::string& text) {
    if (ludo::Slider* slider = Slider_Slide.Get()) {
        slider->SetValue(value);
    }
    if (ludo::TextLabel* label = persentage_Text.Get()) {
        label->text = text;
    }
}

// Runs for the update button and again after each failed try, so it first resets the panel: footer
// shown, both buttons hidden, slider at 0 and a dash until the first percentage arrives.
void VersionUpdater::StartPackageDownload() {
    SetShown(PopupFooter_Obj, true);
    SetShown(Update_Btn, false);
    SetProgress(0, "-");
    SetShown(forceUpdate_Btn, false);
    // A copy, so replacing the manager's data later cannot change the values used here.
    const VersionManager::ResponsePacket packet = VersionManager::Instance != nullptr
                                                      ? *VersionManager::Instance->data->responsePacket
                                                      : VersionManager::ResponsePacket();
    if (const std::string refused = TzConstants::HostDeatils::RefuseUrl(packet.newApkUrl); !refused.empty()) {
        ShowDownloadFailure(refused);
        return;
    }
    download_ = TzCommon::Functions::DownloadFile(
        packet.newApkUrl, PackagePath(),
        ludo::Guarded(this, [this](float p) { SetProgress(p, PercentText(p)); }),
        ludo::Guarded(this, [this](bool ok, const std::string& text) { OnPackageDownloaded(ok, text); }),
        packet.newApkSha256, kMaxPackageBytes);
}

void VersionUpdater::OnPackageDownloaded(bool ok, const std::string& text) {
    download_.reset();
    if (!ok) {
        ShowDownloadFailure(text);
        return;
    }
    // The result is not used: the install button appears either way, so the player can call the
    // installer again.
    InstallApp(PackagePath());
    if (ludo::Slider* slider = Slider_Slide.Get()) {
        slider->SetValue(100);
    }
    SetShown(forceUpdate_Btn, true);
}

void VersionUpdater::ShowDownloadFailure(const std::string& text) {
    ModalAlert* alert = ModalAlert::ShowOnRoot();
    if (alert == nullptr) {
        ludo::Log::Error("No alert to show: " + text);
        return;
    }
    // The answer's value is ignored; any answer starts the download over, including its address
    // check.
    alert->ShowMessage_WithOk("Whoops!", text, ludo::Guarded(this, [this](bool) { StartPackageDownload(); }));
}

// False when the file is missing or cannot be examined, when the platform has no installer, or
// when the installer does not start. True does not mean that the installation has finished.
bool VersionUpdater::InstallApp(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ludo::Log::Error("APK file not found at path: " + path);
        return false;
    }
    GameManager::DebugLog("installing app..");
    const auto& installer = ludo::PlatformServices::Current().installer;
    if (!installer) {
        GameManager::DebugLog("Error: this platform has no installer");
        return false;
    }
    if (!installer->InstallApp(path)) {
        GameManager::DebugLog("Error: the installer could not be started");
        return false;
    }
    return true;
}

void VersionUpdater::StartGameLoad() {
    SetShown(FirstScene_Obj, false);
    SetShown(NextScene_Obj, true);
    // The splash is looked up on this same object; enabling it is what moves the start-up on,
    // since this script then disables itself.
    if (auto* splash = Object().GetComponent<SplashScript>()) {
        splash->SetEnabled(true);
    }
    SetEnabled(false);
}
