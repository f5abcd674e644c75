#include "platform/desktop/DesktopNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace ludo {

Reachability DesktopNetworkReachability::Current() const {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        // Without an answer, do not keep the session from trying.
        return Reachability::ViaLocalAreaNetwork;
    }
    bool reachable = false;
    for (ifaddrs* entry = interfaces; entry != nullptr && !reachable; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        int family = entry->ifa_addr->sa_family;
        unsigned flags = entry->ifa_flags;
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) != 0 &&
                    (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(interfaces);
    return reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace ludo
