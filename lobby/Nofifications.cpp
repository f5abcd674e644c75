/*
 * Turns a push message into a device notification: it registers a channel, then sends the title
 * and body on it. Without a notification service nothing is shown.
 */
#include "lobby/Nofifications.h"

#include <chrono>
#include <ctime>

#include "platform/LocalNotifications.h"
#include "platform/PlatformServices.h"

namespace {

std::string LocalTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The format gives 19 characters for a four-digit year, so 32 bytes hold it with its
    // terminator.
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

}  // namespace

void Nofifications::ShowData(const ludo::PushService::Message& message) {
    const auto& notifications = ludo::PlatformServices::Current().notifications;
    if (!notifications) {
        return;
    }
    ludo::LocalNotifications::Channel channel;
    channel.id = LocalTimeText() + "_id";
    channel.name = "Default Channel";
    channel.importance = 3;
    channel.description = "Game Notification";
    notifications->RegisterChannel(channel);
    ludo::LocalNotifications::Notification notification;
    notification.title = message.title;
    notification.text = message.body;
    notification.smallIcon = "icon";
    notification.largeIcon = "logo";
    // The id is read back from the channel because a second LocalTimeText call could give another
    // second and name an unregistered channel.
    notifications->SendNotification(notification, channel.id);
}
