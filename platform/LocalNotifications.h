#pragma once

#include <string>

namespace ludo {

// Notifications the app posts itself, on channels it registers first.
class LocalNotifications {
  public:
    struct Channel {
        std::string id;
        std::string name;
        // Android's levels: 3 is the default.
        int importance = 3;
        std::string description;
    };
    struct Notification {
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
    };

    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Shown at once.
    virtual bool SendNotification(const Notification& notification, const std::string& channelId) = 0;
};

}  // namespace ludo
