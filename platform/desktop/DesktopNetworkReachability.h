#pragma once

#include "platform/NetworkReachability.h"

namespace ludo {

// Reachability from the machine's network interfaces: a network is there when an interface other than
// loopback is up and running with an address. A desktop has no carrier network, so any network counts
// as a local area one.
class DesktopNetworkReachability : public NetworkReachability {
  public:
    Reachability Current() const override;
};

}  // namespace ludo
