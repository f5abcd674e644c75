#pragma once

#include "platform/PushService.h"
#include "platform/engine/Behaviour.h"

// Shows a push message as a notification of the device, each on a channel of its own.
class Nofifications : public ludo::Behaviour {
  public:
    void ShowData(const ludo::PushService::Message& message);
};
