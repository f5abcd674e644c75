/*
 * Answers requests for the device's position, from the kept fix if there is one and otherwise
 * through a row of checks: permission, service, location setting, service state.
 * RequestMobileLocation makes these checks and is run again after the permission prompt and after
 * the player was sent to the location settings. Both ways to a fix end in TakeReading, which
 * stores it and empties the waiting list. Where the checks stop short, the callbacks stay in
 * onLocationReceived until a later fix serves them.
 */
#include "device/LocationManager.h"

#include "app/GameManager.h"
#include "platform/Intents.h"
#include "platform/LocationService.h"
#include "platform/Log.h"
#include "platform/NativeDialogs.h"
#include "platform/Permissions.h"
#include "platform/PlatformServices.h"
#include "platform/codec/JsonField.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Guarded.h"

const ludo::JsonRecordInfo& LocationManager::LocationData::JsonInfo() {
    using R = LocationData;
    static constexpr ludo::JsonField fields[] = {
        ludo::JsonField::Of<&R::isLocation>("isLocation"),
        ludo::JsonField::Of<&R::latitude>("latitude"),
        ludo::JsonField::Of<&R::longitude>("longitude"),
    };
    static const ludo::JsonRecordInfo info =
        ludo::JsonRecordInfo::Of<R>("LocationManager::LocationData", fields);
    return info;
}

void LocationManager::GetLocation(Callback callback) {
    if (CurrentLocation.isLocation) {
        if (callback) {
            callback(CurrentLocation);
        }
        return;
    }
    // A null callback is not queued, because TakeReading calls the entries without a check, but it
    // still sets off a request for the fix.
    if (callback) {
        onLocationReceived.push_back(std::move(callback));
    }
    RequestMobileLocation();
}

void LocationManager::RequestMobileLocation() {
    // The gate runs again once the player has answered the prompt; until then a new request only joins
    // the waiting ones.
    if (waitingForPermission_) {
        return;
    }
    const ludo::PlatformServices& services = ludo::PlatformServices::Current();
    // Without a permission service this check counts as passed.
    if (services.permissions && !services.permissions->HasUserAuthorizedPermission(kFineLocation)) {
        // The prompt comes up once in the life of this object. When the player refuses it, the
        // repeated check finds askedOnce set and goes straight to the dialog that points to the
        // settings.
        if (!askedOnce) {
            askedOnce = true;
            waitingForPermission_ = true;
            services.permissions->RequestUserPermission(kFineLocation, ludo::Guarded(this, [this](bool) {
                                                            // The flag has to be cleared first, or the repeated
                                                            // call would return at its first check. The answer
                                                            // itself is ignored, since that call asks the
                                                            // service again.
                                                            waitingForPermission_ = false;
                                                            RequestMobileLocation();
                                                        }));
        } else {
            ShowPermissionDeniedDialog();
        }
        return;
    }
    const auto& location = services.location;
    if (!location) {
        ludo::Log::Warning("Location failed or timed out.");
        return;
    }
    if (!location->IsEnabledByUser()) {
        // After OK the settings open and the checks are run again with a delay of 2.0; if the
        // setting is still off by then, the dialog comes back.
        ShowEnableLocationDialog(
            [this] { Invoke("RequestMobileLocation", 2.0, [this] { RequestMobileLocation(); }); });
        return;
    }
    switch (location->GetStatus()) {
        case ludo::LocationService::Status::Stopped:
            StartRoutine(StartLocationService());
            break;
        case ludo::LocationService::Status::Running:
            TakeReading();
            break;
        // While StartLocationService waits for the service, no second routine is started; its
        // reading also serves the callbacks that joined in the meantime.
        case ludo::LocationService::Status::Initializing:
        case ludo::LocationService::Status::Failed:
            break;
    }
}

void LocationManager::TakeReading() {
    // There is no null check here: both callers have found the service and seen it running.
    const ludo::LocationService::Reading reading = ludo::PlatformServices::Current().location->LastData();
    CurrentLocation = LocationData{true, reading.latitude, reading.longitude};
    // The list is taken out before the first callback runs, so a callback that adds to
    // onLocationReceived cannot disturb the loop. CurrentLocation is already set, so a callback
    // that calls GetLocation is answered at once.
    std::vector<Callback> waiting = std::move(onLocationReceived);
    onLocationReceived.clear();
    for (auto& callback : waiting) {
        callback(CurrentLocation);
    }
}

ludo::Routine LocationManager::StartLocationService() {
    // Held by value, because the routine goes on using it after it has been suspended.
    const auto location = ludo::PlatformServices::Current().location;
    if (!location) {
        co_return;
    }
    location->Start(1, 1);
    int waits = 0;
    // Ends as soon as the service leaves its start, or after 20 waits; a service still
    // initializing then is treated as failed by the check below.
    while (location->GetStatus() == ludo::LocationService::Status::Initializing && waits < kStartWaits) {
        co_await ludo::Wait(1);
        ++waits;
    }
    if (location->GetStatus() != ludo::LocationService::Status::Running) {
        ludo::Log::Warning("Location failed or timed out.");
        co_return;
    }
    TakeReading();
    // One reading is enough, as later requests are answered from CurrentLocation.
    location->Stop();
}

void LocationManager::ShowPermissionDeniedDialog() {
    const auto& dialogs = ludo::PlatformServices::Current().dialogs;
    if (!dialogs) {
        return;
    }
    // Both buttons end the app; this one opens its settings first.
    DialogClickListener openSettings(ludo::Guarded(this, [this] {
        OpenAppSettings();
        Quit();
    }));
    DialogClickListener cancel(ludo::Guarded(this, [this] { Quit(); }));
    dialogs->Show({"Permission Needed",
                   "Please allow location permission from settings to continue. Then Restart",
                   "Open Settings", [openSettings] { openSettings.onClick(0, -1); }, "Cancel",
                   [cancel] { cancel.onClick(0, -2); }});
}

void LocationManager::ShowEnableLocationDialog(std::function<void()> onOK) {
    const auto& dialogs = ludo::PlatformServices::Current().dialogs;
    if (!dialogs) {
        return;
    }
    DialogClickListener ok(ludo::Guarded(this, [onOK = std::move(onOK)] {
        if (const auto& intents = ludo::PlatformServices::Current().intents) {
            intents->OpenLocationSettings();
        }
        if (onOK) {
            onOK();
        }
    }));
    // Cancelling changes nothing: the callbacks stay queued, and the next request shows the dialog
    // again if the setting is still off.
    DialogClickListener cancel([] {});
    dialogs->Show({"Enable Location", "Please enable GPS to use location services.", "OK",
                   [ok] { ok.onClick(0, -1); }, "Cancel", [cancel] { cancel.onClick(0, -2); }});
}

void LocationManager::OpenAppSettings() {
    if (const auto& intents = ludo::PlatformServices::Current().intents) {
        intents->OpenAppSettings();
    }
}

void LocationManager::Quit() {
    // The root's own way of quitting comes first; the frame loop is ended directly only when there
    // is no root.
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->QuitApplication();
    } else {
        Loop().Quit();
    }
}
