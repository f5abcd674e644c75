#pragma once

#include <string>
#include <vector>

#include "platform/PushService.h"

namespace ludo {

// The push service of a device without one (the headless shell and the desktop): the dependency check
// answers with `available` at once, and tokens and messages arrive when the test or the control channel
// delivers them.
class HeadlessPushService : public PushService {
  public:
    void SetTokenRegistrationOnInitEnabled(bool enabled) override { tokenRegistration = enabled; }
    void CheckAndFixDependenciesAsync(Checked checked) override;
    void SetCrashOnUncaughtException(bool fatal) override { crashOnUncaught = fatal; }
    void OnTokenReceived(TokenHandler handler) override { token_ = std::move(handler); }
    void OnMessageReceived(MessageHandler handler) override { message_ = std::move(handler); }

    bool DeliverToken(const std::string& token);
    bool DeliverMessage(const Message& message);
    // A notification message from "TITLE|BODY" (no '|': all of it is the body).
    bool DeliverNotification(const std::string& titleAndBody);

    bool available = true;
    std::string status = "Available";
    bool tokenRegistration = false;
    bool crashOnUncaught = false;
    int checks = 0;
    int delivered = 0;

  private:
    TokenHandler token_;
    MessageHandler message_;
};

}  // namespace ludo
