#pragma once

#include <memory>
#include <string>

#include "app/Functions.h"
#include "app/TzBaseMono.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Slider.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"
#include "platform/engine/WorkerThread.h"

// The splash after the version check: refreshes the web lobby when the server has a newer version,
// keeps the splash up for a minimum time from the scene's load and then loads the lobby scene beside it.
// It starts disabled; VersionUpdater enables it when no package update is needed. Its ticker runs from
// the scene's load whether it is enabled or not.
class SplashScript : public TzBaseMono {
  public:
    static constexpr double kTickFirst = 0.1;
    static constexpr double kTickInterval = 1.0;
    static constexpr float kTickStep = 0.5f;
    // timeIndex reaches this 3.1 s after the scene's load.
    static constexpr float kMinimumTimeIndex = 2.0f;
    static constexpr const char* kLobbyScene = "MainDashBoard";
    static constexpr const char* kLobbyFailed = "The lobby could not be opened. Please restart the app.";

    // The share of the web content step's progress that the download takes; the unpacking takes the rest.
    static constexpr float kDownloadShare = 0.8f;

    ludo::Handle<ludo::Slider> slider;
    ludo::Handle<ludo::TextLabel> persentage_Text;
    ludo::Handle<ludo::ViewObject> Panel_Obj;
    float timeIndex = 0;

    SplashScript();
    ~SplashScript() override;

    void Awake() override;
    void OnEnable() override;

    // How far the web content step has come, from 0 (not begun) to 1 (the content is in place, or none
    // was needed): the download, then the unpacking. For a screen that shows the start-up's progress.
    float Progress() const { return progress_; }
    // The unpacking runs on a worker; true while it does.
    bool Unpacking() const { return unpacking_; }

  private:
    // The start of the splash step, also run again when the player retries a failed download.
    void Begin();
    void WebContentStep();
    void OnZipDownloaded(bool ok, const std::string& text);
    void Unpack();
    void OnUnpacked(const TzCommon::Functions::ExtractResult& result);
    void Finish();
    void CheckMinimumTime();
    void LoadLobby();
    void SetProgress(float value, const std::string& text);
    void ShowWhoops(const std::string& text);
    // A failure the start-up cannot get past: the alert's only answer is OK, and nothing follows it.
    void ShowStop(const std::string& text);

    std::shared_ptr<void> download_;
    std::unique_ptr<ludo::WorkerThread> worker_;
    float progress_ = 0;
    bool unpacking_ = false;
    bool lobbyRequested_ = false;
};
