#include "platform/desktop/DesktopNetworkReachability.h"

#include <gio/gio.h>

namespace ludo {

Reachability DesktopNetworkReachability::Current() const {
    // The default monitor belongs to GLib for the whole process; where the system offers no monitor it
    // is one that always answers that the network is there, so the session is never kept from trying.
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (monitor == nullptr || g_network_monitor_get_network_available(monitor)) {
        return Reachability::ViaLocalAreaNetwork;
    }
    return Reachability::NotReachable;
}

}  // namespace ludo
