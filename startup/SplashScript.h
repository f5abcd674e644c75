#pragma once

#include <memory>
#include <string>

#include "app/TzBaseMono.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Slider.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/ViewObject.h"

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

    ludo::Handle<ludo::Slider> slider;
    ludo::Handle<ludo::TextLabel> persentage_Text;
    ludo::Handle<ludo::ViewObject> Panel_Obj;
    float timeIndex = 0;

    void Awake() override;
    void OnEnable() override;

  private:
    // The start of the splash step, also run again when the player retries a failed download.
    void Begin();
    void WebContentStep();
    void OnZipDownloaded(bool ok, const std::string& text);
    void Finish();
    void CheckMinimumTime();
    void LoadLobby();
    void SetProgress(float value, const std::string& text);
    void ShowWhoops(const std::string& text);
    // A failure the start-up cannot get past: the alert's only answer is OK, and nothing follows it.
    void ShowStop(const std::string& text);

    std::shared_ptr<void> download_;
    bool lobbyRequested_ = false;
};
