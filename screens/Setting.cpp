/*
 * Connects the panel's switches and buttons to the user's login record, the settings request and
 * the ways out of a game. A switch writes its value into the record and then calls
 * SetApiDataAsync, which posts the values found there, music included although the panel has no
 * switch for it. requestInFlight_ and sendAgain_ keep the requests one after another, with Sent
 * closing each round. Leaving takes two steps: leaveGameBtn opens the confirmation, and exitBtn on
 * it runs Exit.
 */
#include "screens/Setting.h"

#include "app/GameManager.h"
#include "app/ServerController.h"
#include "app/TzConstants.h"
#include "device/TzSoundManager.h"
#include "platform/Log.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Image.h"
#include "platform/engine/TextLabel.h"
#include "screens/ViewLayout.h"

namespace {

void Click() {
    if (TzSoundManager* sounds = TzSoundManager::Instance) {
        sounds->Click_Sound();
    }
}

void Show(const ludo::Handle<ludo::ViewObject>& object, bool visible) {
    if (ludo::ViewObject* target = object.Get()) {
        target->SetActive(visible);
    }
}

// JSON wants the bare words true and false.
const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The pointer leads into the record the root holds, so a write through it changes the user's
// settings for other readers of that record too. It is null without a root or a login; callers
// fetch it afresh and check it.
RequestResponseModel::LoginResponse* User() {
    GameManager* root = GameManager::Instance;
    return root != nullptr ? root->tempLoginResponse.get() : nullptr;
}

}  // namespace

// For (true, false, true) this gives { "music": true, "sound": false, "vibration": true }. The
// leading std::string is needed because two character pointers cannot be joined with +.
std::string Setting::SettingsBody(bool music, bool sound, bool vibration) {
    return std::string("{ \"music\": ") + Bool(music) + ", \"sound\": " + Bool(sound) +
           ", \"vibration\": " + Bool(vibration) + " }";
}

// Hooks up whichever controls are wired and skips the others. The handles must be set before this
// runs, since nothing attaches a listener later.
void Setting::Awake() {
    if (ludo::Toggle* toggle = soundTG.Get()) {
        toggle->AddListener(this, [this](bool on) { SoundChanged(on); });
    }
    if (ludo::Toggle* toggle = vibrationsTG.Get()) {
        toggle->AddListener(this, [this](bool on) { VibrationChanged(on); });
    }
    if (ludo::Button* button = backBtn.Get()) {
        button->AddListener(this, [this] {
            Click();
            Object().SetActive(false);
        });
    }
    if (ludo::Button* button = leaveGameBtn.Get()) {
        button->AddListener(this, [this] {
            Click();
            Show(leavePanel_Obj, true);
        });
    }
    if (ludo::Button* button = backToGameBtn.Get()) {
        button->AddListener(this, [this] {
            Click();
            Show(leavePanel_Obj, false);
        });
    }
    if (ludo::Button* button = exitBtn.Get()) {
        button->AddListener(this, [this] { Exit(); });
    }
}

// Runs at each showing, so the switches follow the record even if it changed while the panel was
// hidden. Without a user they stay as they are.
void Setting::OnEnable() {
    const RequestResponseModel::LoginResponse* user = User();
    if (user == nullptr) {
        return;
    }
    // The switches only show the stored choice; showing it is not a change to send.
    if (ludo::Toggle* toggle = soundTG.Get()) {
        toggle->SetIsOn(user->sound, false);
    }
    if (ludo::Toggle* toggle = vibrationsTG.Get()) {
        toggle->SetIsOn(user->vibration, false);
    }
}

void Setting::SoundChanged(bool on) {
    Click();
    RequestResponseModel::LoginResponse* user = User();
    if (user == nullptr) {
        return;
    }
    // The record must change before SetApiDataAsync runs, because the request body is read from it
    // and not from the switch.
    user->sound = on;
    // Switching sound off also stops what is already playing.
    if (!on) {
        if (TzSoundManager* sounds = TzSoundManager::Instance) {
            sounds->StopAllSound();
        }
    }
    SetApiDataAsync();
}

void Setting::VibrationChanged(bool on) {
    Click();
    RequestResponseModel::LoginResponse* user = User();
    if (user == nullptr) {
        return;
    }
    user->vibration = on;
    SetApiDataAsync();
}

// Without a root, a user or an authorization nothing is sent, but the change stays in the record
// and goes out with the next request that can be made.
void Setting::SetApiDataAsync() {
    GameManager* root = GameManager::Instance;
    const RequestResponseModel::LoginResponse* user = User();
    if (root == nullptr || user == nullptr || !root->gameInfo_responnse ||
        !root->gameInfo_responnse->authorization) {
        return;
    }
    // Several changes during one request lead to a single further request: three quick flips set
    // the same flag three times, and the values are read when that request is built.
    if (requestInFlight_) {
        sendAgain_ = true;
        return;
    }
    requestInFlight_ = true;
    // The request runs on the root, so closing the panel does not cut it off; its answer comes back
    // here only while the panel exists.
    auto self = ludo::MakeHandle(this);
    // The body is built here, so a later flip does not alter the request already on its way.
    root->StartRoutine(ServerController::MakeRequestPOST(
        TzConstants::Api::SET_SETTING(), root->gameInfo_responnse->authorization->accessToken,
        SettingsBody(user->music, user->sound, user->vibration), [self](bool ok, const std::string& text) {
            if (ok) {
                GameManager::DebugLog(text);
            } else {
                GameManager::DebugLog("The settings were not stored: " + text);
            }
            // This runs after a failure as well. Otherwise requestInFlight_ would stay set and
            // block every later send.
            if (Setting* panel = self.Get()) {
                panel->Sent();
            }
        }));
}

// Both flags are cleared before sending again. With requestInFlight_ still set, SetApiDataAsync
// would just note another wish to send; with sendAgain_ still set, each answer would start one
// more request. A failed request is not repeated unless a change came in meanwhile.
void Setting::Sent() {
    requestInFlight_ = false;
    if (sendAgain_) {
        sendAgain_ = false;
        SetApiDataAsync();
    }
}

// Searches the scene when the handle is empty and keeps what it finds. The result can still be
// null, which Exit checks.
GamePlayCommunication* Setting::Communication() {
    if (!communication) {
        if (auto* found = Loop().FindObjectOfType<GamePlayCommunication>()) {
            communication = ludo::MakeHandle(found);
        }
    }
    return communication.Get();
}

void Setting::Exit() {
    Click();
    GamePlayCommunication* owner = Communication();
    // The request sender is expected on the same view object as the communication component.
    GamePlayRequest* request = owner != nullptr ? owner->Object().GetComponent<GamePlayRequest>() : nullptr;
    if (owner == nullptr || request == nullptr) {
        return;
    }
    // A preview is unsubscribed first and disconnected after. In a real game the table is left
    // only while isBackBtn is set; otherwise the tap just clicks and the confirmation stays open.
    if (request->isPreview) {
        request->UnSubscribe_Preview();
        owner->DisconnectApp();
    } else if (owner->isBackBtn) {
        request->LeaveGame("LeaveTable");
    }
}

namespace {

// The Toggle sits on the whole row, not on the "Switch" child, so the returned handle refers to
// the row's component.
ludo::Handle<ludo::Toggle> MakeToggle(ludo::ViewObject& parent, const char* name, ludo::Vec2 position,
                                      const char* caption) {
    ludo::ViewObject& row = ViewLayout::Place(parent, name, position, {760, 120});
    ViewLayout::Place(row, "Label", {-160, 0}, {420, 100}).AddComponent<ludo::TextLabel>().text = caption;
    ViewLayout::Place(row, "Switch", {260, 0}, {180, 90}, "Switch");
    return ludo::MakeHandle(&row.AddComponent<ludo::Toggle>());
}

}  // namespace

// The panel is hidden before the component is added, because Awake reads the handles that are
// filled in below.
Setting& Setting::Build(ludo::ViewObject& panel) {
    panel.SetActive(false);
    panel.SetSize({1080, 1920});
    panel.AddComponent<ludo::Image>().sprite.name = "SettingBackground";
    auto& setting = panel.AddComponent<Setting>();
    ludo::ViewObject& box = ViewLayout::Place(panel, "box", {0, 0}, {860, 760}, "SettingPanel");
    ViewLayout::Place(box, "Title", {0, 300}, {600, 100}).AddComponent<ludo::TextLabel>().text = "Settings";
    setting.backBtn = ViewLayout::MakeButton(box, "backBtn", {350, 310}, {96, 96}, "Close", nullptr);
    setting.soundTG = MakeToggle(box, "soundTG", {0, 120}, "Sound");
    setting.vibrationsTG = MakeToggle(box, "vibrationsTG", {0, -30}, "Vibration");
    setting.leaveGameBtn =
        ViewLayout::MakeButton(box, "leaveGameBtn", {0, -230}, {520, 130}, "RedButton", "Leave Game");
    // The confirmation hangs under the panel and not under the box, so it is shown and hidden
    // apart from the switches.
    ludo::ViewObject& leave = ViewLayout::Place(panel, "leavePanel_Obj", {0, 0}, {860, 600}, "SettingPanel");
    ViewLayout::Place(leave, "Question", {0, 140}, {760, 200}).AddComponent<ludo::TextLabel>().text =
        "Do you want to leave the game?";
    setting.backToGameBtn =
        ViewLayout::MakeButton(leave, "backToGameBtn", {-200, -160}, {340, 130}, "GreenButton", "No");
    setting.exitBtn = ViewLayout::MakeButton(leave, "exitBtn", {200, -160}, {340, 130}, "RedButton", "Yes");
    leave.SetActive(false);
    setting.leavePanel_Obj = leave.GetHandle();
    return setting;
}
