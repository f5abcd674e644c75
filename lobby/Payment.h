#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/RawImage.h"

// The payment scene: the lobby's last picture behind a back button while the payment page is open in
// the system's browser. Coming back to the app, the back button or the back key return to the lobby.
class Payment : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Button> backBtn;
    ludo::Handle<ludo::RawImage> backImage;
    bool isLoaded = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void OpenCustomTab_Android(const std::string& url);
    void BackBtn();
};
