#include "platform/desktop/DesktopNetworkReachability.h"

#include <arpa/inet.h>
#include <gio/gio.h>

#include <string>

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

namespace {

bool IsLoopback(std::string_view host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") {
        return true;
    }
    in_addr address{};
    const std::string text(host);
    return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

bool DesktopNetworkReachability::Reaches(std::string_view host) const {
    return IsLoopback(host) || Current() != Reachability::NotReachable;
}

}  // namespace ludo
