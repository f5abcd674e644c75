/*
 * Shows each notification through libnotify and falls back to the log when libnotify could not be
 * initialised or the showing fails. Channels are only stored and have no influence on what is
 * shown.
 */
#include "platform/desktop/DesktopNotifications.h"

#include <libnotify/notify.h>

#include "platform/Log.h"

namespace ludo {

DesktopNotifications::DesktopNotifications() {
    // libnotify's initialisation counts for the whole process, so one already made is reused.
    initialised_ = notify_is_initted() != FALSE || notify_init("Ludo") != FALSE;
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::RegisterChannel(const Channel& channel) {
    // Every message comes with a channel of its own; only the latest few are worth keeping.
    if (channels_.size() >= 16) {
        channels_.erase(channels_.begin());
    }
    channels_[channel.id] = channel;
}

bool DesktopNotifications::SendNotification(const Notification& notification,
                                            const std::string& /*channelId*/) {
    if (initialised_) {
        NotifyNotification* shown = notify_notification_new(notification.title.c_str(),
                                                            notification.text.c_str(), "applications-games");
        GError* error = nullptr;
        const bool ok = notify_notification_show(shown, &error) != FALSE;
        g_clear_error(&error);
        // This drops only the program's own object; a notification already shown stays on the
        // desktop.
        g_object_unref(shown);
        if (ok) {
            return true;
        }
    }
    Log::Info("Notification: " + notification.title + " - " + notification.text);
    // False tells the caller that the text reached only the log.
    return false;
}

}  // namespace ludo
