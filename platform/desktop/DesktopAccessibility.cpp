#include "platform/desktop/DesktopAccessibility.h"

#include <glib.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/desktop/SessionBus.h"

namespace ludo {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The address the bus launcher of the session hands out, or empty.
std::string AskSession() {
    if (!SessionBus::Configured()) {
        return {};
    }
    SessionBus bus(std::chrono::milliseconds(1000));
    std::string error;
    GVariant* reply =
        bus.Call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, "(s)", &error);
    if (reply == nullptr) {
        Log::Debug("No accessibility bus on the session bus: " + error);
        return {};
    }
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    std::string found = address != nullptr ? address : "";
    g_variant_unref(reply);
    return found;
}

}  // namespace

bool DesktopAccessibility::Prepare() {
    if (IsSet("AT_SPI_BUS_ADDRESS")) {
        return true;
    }
    if (!IsSet("NO_AT_BRIDGE") && !AskSession().empty()) {
        return true;
    }
    // GTK's bridge reads the first, WebKit's web process is handed the second.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("WEBKIT_A11Y_BUS_ADDRESS", "", 0);
    return false;
}

}  // namespace ludo
