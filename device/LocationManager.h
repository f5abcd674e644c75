#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/codec/JsonRecordInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

// Obtains one position fix of the device on request: it makes sure the fine-location permission is
// granted and the location setting is on, guiding the player with the platform's dialogs when they are
// not, then reads one latitude and longitude and hands them to every requester waiting. The fix is kept:
// later requests are answered from it.
class LocationManager : public ludo::Behaviour {
  public:
    static constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
    // One-second waits for the service to leave its start.
    static constexpr int kStartWaits = 20;

    struct LocationData {
        bool isLocation = false;
        float latitude = 0;
        float longitude = 0;

        static const ludo::JsonRecordInfo& JsonInfo();
    };
    using Callback = std::function<void(const LocationData&)>;

    // Wraps a dialog button's action; any button index runs it.
    class DialogClickListener {
      public:
        explicit DialogClickListener(std::function<void()> callback) : callback_(std::move(callback)) {}
        void onClick(int /*dialog*/, int /*which*/) const {
            if (callback_) {
                callback_();
            }
        }

      private:
        std::function<void()> callback_;
    };

    LocationData CurrentLocation;
    // Every requester still waiting for the fix, in the order they asked.
    std::vector<Callback> onLocationReceived;
    bool askedOnce = false;

    void GetLocation(Callback callback);
    void RequestMobileLocation();
    void ShowPermissionDeniedDialog();
    void ShowEnableLocationDialog(std::function<void()> onOK);
    void OpenAppSettings();
    ludo::Routine StartLocationService();

    bool WaitingForPermission() const { return waitingForPermission_; }

  private:
    void TakeReading();
    void Quit();

    bool waitingForPermission_ = false;
};
