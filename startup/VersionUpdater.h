#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Slider.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "platform/net/HttpResponse.h"

namespace ludo {
class HttpClient;
}

// The first step of the start-up: asks the REST server for the current versions, and when the server
// offers a newer app package, holds the player on the update panel until the package is downloaded and
// handed to the system's installer. Otherwise it hands over to the splash (SplashScript on the same
// object).
class VersionUpdater : public ludo::Behaviour {
  public:
    // The version of this build of the app, compared with the server's package version.
    static constexpr const char* kInstalledVersion = "1.0";
    static constexpr double kVersionTimeoutSeconds = 5;
    static constexpr double kRetryDelay = 1.5;
    // The most a package download may weigh: several times the size of a game package of today.
    static constexpr std::uint64_t kMaxPackageBytes = 256ull * 1024 * 1024;

    ludo::Handle<ludo::ViewObject> ApkDownload_Obj;
    ludo::Handle<ludo::Slider> Slider_Slide;
    ludo::Handle<ludo::Button> Update_Btn;
    ludo::Handle<ludo::Button> forceUpdate_Btn;
    ludo::Handle<ludo::ViewObject> PopupFooter_Obj;
    ludo::Handle<ludo::TextLabel> message_Text;
    ludo::Handle<ludo::TextLabel> persentage_Text;
    ludo::Handle<ludo::ViewObject> FirstScene_Obj;
    ludo::Handle<ludo::ViewObject> NextScene_Obj;
    // What the server's package version is compared with; the build's own version unless a test says.
    std::string installedVersion = kInstalledVersion;

    void Awake() override;
    void Start() override;

    // Hands the package file at `path` to the system's installer; true when the installer was opened.
    bool InstallApp(const std::string& path);

    // "{0}/{1}.apk" in the data folder.
    static std::string PackagePath();
    // A percentage as the progress text shows it: rounded to the nearest whole number, halves to even.
    static std::string PercentText(float percent);

  private:
    void CheckVersion();
    void OnVersionAnswer(const ludo::HttpResponse& response);
    void ShowVersionFailure(const std::string& message);
    void PackageUpdateRequired();
    void StartPackageDownload();
    void OnPackageDownloaded(bool ok, const std::string& text);
    void ShowDownloadFailure(const std::string& text);
    void StartGameLoad();
    void SetProgress(float value, const std::string& text);

    std::shared_ptr<ludo::HttpClient> client_;
    std::shared_ptr<void> download_;
};
