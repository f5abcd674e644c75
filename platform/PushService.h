#pragma once

#include <functional>
#include <string>

namespace ludo {

// The push-message service's client: it registers the device for a token and delivers messages, after a
// check that its own dependencies are present. Events come on the main loop.
class PushService {
  public:
    struct Message {
        std::string from;
        std::string messageId;
        // Messages without a notification part carry only data.
        bool hasNotification = false;
        std::string title;
        std::string body;
    };
    using Checked = std::function<void(bool available, const std::string& status)>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;

    virtual ~PushService() = default;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual void CheckAndFixDependenciesAsync(Checked checked) = 0;
    // The crash reporter's switch that makes an uncaught exception end the app.
    virtual void SetCrashOnUncaughtException(bool fatal) = 0;
    virtual void OnTokenReceived(TokenHandler handler) = 0;
    virtual void OnMessageReceived(MessageHandler handler) = 0;
};

}  // namespace ludo
