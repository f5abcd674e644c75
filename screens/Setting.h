#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ViewObject.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayRequest.h"

// The game scene's settings panel: the user's sound and vibration switches, which it sends to the REST
// server, and the way out of a running game behind a confirmation panel.
class Setting : public ludo::Behaviour {
  public:
    ludo::Handle<ludo::Button> backBtn;
    ludo::Handle<ludo::Button> leaveGameBtn;
    ludo::Handle<ludo::Toggle> soundTG;
    ludo::Handle<ludo::Toggle> vibrationsTG;
    ludo::Handle<ludo::Button> backToGameBtn;
    ludo::Handle<ludo::Button> exitBtn;
    ludo::Handle<ludo::ViewObject> leavePanel_Obj;
    // The scene's communication object and its request sender; found when not wired.
    ludo::Handle<GamePlayCommunication> communication;

    void Awake() override;
    void OnEnable() override;

    // Sends the user's current settings. One request is in flight at a time; a change made meanwhile is
    // sent, with the values of that moment, when the request in flight has ended.
    void SetApiDataAsync();

    // The body of the settings request for these values.
    static std::string SettingsBody(bool music, bool sound, bool vibration);

    // Makes `panel` the settings panel, laid out for a 1080 x 1920 portrait screen, with "backBtn",
    // "leaveGameBtn", "soundTG", "vibrationsTG" and "leavePanel_Obj" holding "backToGameBtn" and
    // "exitBtn". The panel and its confirmation are left hidden.
    static Setting& Build(ludo::ViewObject& panel);

  private:
    void SoundChanged(bool on);
    void VibrationChanged(bool on);
    void Exit();
    void Sent();
    GamePlayCommunication* Communication();

    bool requestInFlight_ = false;
    bool sendAgain_ = false;
};
