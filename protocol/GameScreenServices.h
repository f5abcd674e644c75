#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ViewObject.h"
#include "wire/RequestResponseModel.h"

// The calls of the game screen's communication object into other parts of the app (the alert, the
// notice strip, the screen-capture overlay, sound, the REST client, the stored preferences and the
// way back to the web lobby), each named after the call it stands for. The scene wires them; an empty
// one does nothing, so a screen without that part still runs.
struct GameScreenServices {
    using AlertAction = std::function<void(bool ok)>;
    using ShowAlert =
        std::function<void(const std::string& header, const std::string& message, AlertAction action)>;

    // Quorvel::Tournament_Ludo::Alert on GameManager::alert_Obj: OK only, and OK with Close.
    ShowAlert ShowMessage_WithOk;
    ShowAlert ShowMessage;
    // AlertMessaging::ShowData of the notice strip held by MessageBox_Obj, a routine.
    std::function<ludo::Routine(std::shared_ptr<RequestResponseModel::MessageModel> messageModel)> ShowNotice;
    // GameManager::DestoryScreenShot: removes the screen-capture overlay.
    std::function<void()> DestoryScreenShot;
    // TzSoundManager::StopAllSound and Spinner_sound.
    std::function<void()> StopAllSound;
    std::function<void(bool play)> Spinner_sound;
    // WebViewManager::ReferashPage: freezes the frame, loads the lobby scene and refreshes the page. It
    // must run on an object that survives the game scene, which it unloads.
    std::function<void(ludo::Handle<ludo::ViewObject> closingLoader)> ReferashPage;
    // ServerController::MakeRequestGET (the default when not wired): the callback gets (true, body) or
    // (false, error text).
    std::function<void(const std::string& url, const std::string& authToken,
                       std::function<void(bool ok, const std::string& text)> callback)>
        MakeRequestGET;
    // TzConstants::HostDeatils::Host, the REST server of the selected environment.
    std::function<std::string()> Host;
    // Clears the platform key-value preference store completely.
    std::function<void()> ClearPreferences;

    // The calls bound to the app's own parts where they exist: the alert on GameManager::alert_Obj, the
    // notice strip on `messageBox`, the screen-capture overlay of the root, the sound manager, the REST
    // client, the selected host and the platform's preference store. The web lobby's return is left
    // empty until the app has it. Each call looks its part up when it runs, so a part made later is
    // still found.
    static GameScreenServices ForApp(ludo::Handle<ludo::ViewObject> messageBox);
};
