/*
 * Keeps copies of channels and notifications in call order, in public lists. Sending always
 * reports success, and the channel id is stored as given, without checking that such a channel was
 * registered.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/LocalNotifications.h"

namespace ludo {

// Records the channels registered and the notifications sent.
class HeadlessNotifications : public LocalNotifications {
  public:
    struct Sent {
        Notification notification;
        std::string channelId;
    };

    void RegisterChannel(const Channel& channel) override { channels.push_back(channel); }
    bool SendNotification(const Notification& notification, const std::string& channelId) override {
        sent.push_back({notification, channelId});
        return true;
    }

    std::vector<Channel> channels;
    std::vector<Sent> sent;
};

}  // namespace ludo
