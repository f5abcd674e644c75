/*
 * Shows each message through a Notify call and writes it to the log when no reply comes. The id
 * from a reply goes out with the next call, so the server can replace the earlier toast. A failed
 * call leaves that id alone, and the next toast tries the bus again.
 */
#include "platform/desktop/DesktopToast.h"

#include <gio/gio.h>

#include "platform/Log.h"

namespace ludo {

DesktopToast::DesktopToast(std::chrono::milliseconds callTimeout) : bus_(callTimeout) {}

void DesktopToast::ShowToast(const std::string& message, ToastLength length) {
    // g_variant_new ends both builders when it takes them, so neither is cleared here. The actions
    // stay empty.
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "transient", g_variant_new_boolean(TRUE));
    const int timeout = length == ToastLength::Long ? kLongMilliseconds : kShortMilliseconds;
    // The message is the summary, which servers show as plain text; a body could be read as markup.
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", "Ludo", lastId_, "", message.c_str(), "", &actions, &hints, timeout);
    std::string error;
    GVariant* reply = bus_.Call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                "org.freedesktop.Notifications", "Notify", parameters, "(u)", &error);
    if (reply != nullptr) {
        guint32 id = 0;
        g_variant_get(reply, "(u)", &id);
        g_variant_unref(reply);
        lastId_ = id;
        return;
    }
    if (!toldUnavailable_) {
        toldUnavailable_ = true;
        Log::Info("Toasts are written to the log (" + error + ")");
    }
    Log::Info("Toast: " + message);
}

}  // namespace ludo
