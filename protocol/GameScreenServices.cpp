/*
 * Binds the game screen's outside calls to the app's alert, notice strip, sound manager, root
 * object and preference store. Each lambda finds its target when called and does nothing if it is
 * absent. ForApp leaves ReferashPage and MakeRequestGET empty; calling an empty std::function
 * throws, so test them first.
 */
#include "protocol/GameScreenServices.h"

#include <utility>

#include "app/GameManager.h"
#include "app/ModalAlert.h"
#include "app/TzConstants.h"
#include "device/TzSoundManager.h"
#include "platform/PlatformServices.h"
#include "platform/PreferenceStore.h"
#include "protocol/NoticeStrip.h"

namespace {

// A routine that ends at once, giving ShowNotice something valid to return when there is nothing
// to show.
ludo::Routine Nothing() {
    co_return;
}

}  // namespace

GameScreenServices GameScreenServices::ForApp(ludo::Handle<ludo::ViewObject> messageBox) {
    GameScreenServices services;
    services.ShowMessage_WithOk = [](const std::string& header, const std::string& message,
                                     AlertAction action) {
        if (ModalAlert* alert = ModalAlert::OnRoot()) {
            // Without an alert the action is dropped uncalled, so a step that must happen cannot
            // depend on it alone.
            alert->ShowMessage_WithOk(header, message, std::move(action));
        }
    };
    services.ShowMessage = [](const std::string& header, const std::string& message, AlertAction action) {
        if (ModalAlert* alert = ModalAlert::OnRoot()) {
            alert->ShowMessage(header, message, std::move(action));
        }
    };
    // The handle is captured by value and resolved on each call, so a message box that is gone
    // yields the empty routine.
    services.ShowNotice = [messageBox](std::shared_ptr<RequestResponseModel::MessageModel> messageModel) {
        ludo::ViewObject* host = messageBox.Get();
        NoticeStrip* strip = host != nullptr ? host->GetComponent<NoticeStrip>() : nullptr;
        if (strip == nullptr || !messageModel) {
            return Nothing();
        }
        return strip->ShowData(*messageModel);
    };
    services.StopAllSound = [] {
        if (TzSoundManager::Instance != nullptr) {
            TzSoundManager::Instance->StopAllSound();
        }
    };
    services.Spinner_sound = [](bool play) {
        if (TzSoundManager::Instance != nullptr) {
            TzSoundManager::Instance->Spinner_sound(play);
        }
    };
    services.DestoryScreenShot = [] {
        if (GameManager::Instance != nullptr) {
            GameManager::Instance->DestoryScreenShot();
        }
    };
    services.ClearPreferences = [] {
        if (const auto& preferences = ludo::PlatformServices::Current().preferences) {
            preferences->DeleteAll();
        }
    };
    services.Host = [] { return TzConstants::HostDeatils::Host; };
    return services;
}
