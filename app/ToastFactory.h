#pragma once

#include <memory>
#include <string>

#include "platform/Toast.h"
#include "platform/engine/Behaviour.h"

// Shows a toast with a message, for controls of a screen that want one; long or short by a switch.
class ToastFactory : public ludo::Behaviour {
  public:
    // The platform's toast service, taken when the object starts (the phone's current activity); null
    // where the platform has none, and then no toast is shown.
    std::shared_ptr<ludo::Toast> currentActivity;
    bool isLongToast = false;

    void Start() override;
    void ToggleToastLength();
    void SendToastyToast(const std::string& message);
};
