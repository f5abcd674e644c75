#pragma once

#include "platform/NetworkReachability.h"

namespace ludo {

// Reachability as the desktop's network monitor (GLib's, which follows NetworkManager where it runs and
// the kernel's routes elsewhere) reports it: a network is there while the machine has a default route.
// Without one no remote host can be reached at all. A desktop has no carrier network, so any network
// counts as a local area one. Asked on the thread that runs GLib's main context, which keeps the
// monitor's answer current.
class DesktopNetworkReachability : public NetworkReachability {
  public:
    Reachability Current() const override;
    // A host on this machine (a private broker node, a development server) is reached without any
    // network, so an offline desktop or a container without a route still reaches it.
    bool Reaches(std::string_view host) const override;
};

}  // namespace ludo
