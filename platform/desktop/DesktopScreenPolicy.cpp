/*
 * Turns the wish for a lit screen into Inhibit and UnInhibit calls on the session's screen saver.
 * The cookie from a successful Inhibit is the main state: while it is set, further requests send
 * nothing, and Release hands it back. Both directions check the connection first, since a cookie
 * is worthless once the connection that earned it has closed.
 */
#include "platform/desktop/DesktopScreenPolicy.h"

#include <gio/gio.h>

#include <string>

#include "platform/Log.h"

namespace ludo {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

}  // namespace

DesktopScreenPolicy::DesktopScreenPolicy(std::chrono::milliseconds callTimeout) : bus_(callTimeout) {}

DesktopScreenPolicy::~DesktopScreenPolicy() {
    Release();
}

void DesktopScreenPolicy::SetRunInBackground(bool) {}

void DesktopScreenPolicy::SetScreenNeverSleeps(bool neverSleeps) {
    if (neverSleeps) {
        Inhibit();
    } else {
        Release();
    }
}

void DesktopScreenPolicy::Inhibit() {
    // A closed connection took its inhibit with it.
    if (cookie_ && !bus_.Connected()) {
        cookie_.reset();
    }
    if (cookie_) {
        return;
    }
    std::string error;
    GVariant* reply = bus_.Call(kService, kPath, kService, "Inhibit",
                                g_variant_new("(ss)", "Ludo", "A game is being played"), "(u)", &error);
    if (reply == nullptr) {
        // Only the first failure is logged. The cookie stays empty, so the next request tries the
        // bus again.
        if (!toldUnavailable_) {
            toldUnavailable_ = true;
            Log::Debug("The screen may dim during a game (" + error + ")");
        }
        return;
    }
    guint32 cookie = 0;
    g_variant_get(reply, "(u)", &cookie);
    g_variant_unref(reply);
    cookie_ = cookie;
}

void DesktopScreenPolicy::Release() {
    if (!cookie_) {
        return;
    }
    const std::uint32_t cookie = *cookie_;
    // Cleared before the call, so the policy counts as released whatever the bus answers.
    cookie_.reset();
    if (!bus_.Connected()) {
        return;
    }
    std::string error;
    GVariant* reply =
        bus_.Call(kService, kPath, kService, "UnInhibit", g_variant_new("(u)", cookie), nullptr, &error);
    if (reply != nullptr) {
        g_variant_unref(reply);
    } else {
        // The inhibit still ends with the connection.
        bus_.Disconnect();
    }
}

}  // namespace ludo
