#pragma once

#include <map>
#include <string>

#include "platform/LocalNotifications.h"

namespace ludo {

// The app's own notifications as desktop notifications (libnotify). A desktop has no channels; each is
// kept for its name. Without a notification service a notification is written to the log instead.
class DesktopNotifications : public LocalNotifications {
  public:
    DesktopNotifications();
    ~DesktopNotifications() override;

    void RegisterChannel(const Channel& channel) override;
    bool SendNotification(const Notification& notification, const std::string& channelId) override;

    std::size_t ChannelCount() const { return channels_.size(); }

  private:
    std::map<std::string, Channel> channels_;
    bool initialised_ = false;
};

}  // namespace ludo
