#pragma once

#include <memory>
#include <string>

#include "platform/PushService.h"
#include "platform/engine/Behaviour.h"

// Registers the device with the push-message service and shows its messages as notifications (through
// the Nofifications beside it). Without the service the app simply gets no push messages.
class FirebaseManager : public ludo::Behaviour {
  public:
    // The service once its dependencies were found present.
    std::shared_ptr<ludo::PushService> app;

    void Start() override;
    void GooglePlayservices();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const ludo::PushService::Message& message);
};
