#pragma once

#include <string_view>

namespace ludo {

// How the device can reach the internet, as the phone's connectivity service reports it.
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The device's network reachability. It says whether any network is there at all, not whether a
// particular server answers.
class NetworkReachability {
  public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
    // Whether a server at `host` can be reached at all; without a network no host can be.
    virtual bool Reaches(std::string_view host) const {
        (void)host;
        return Current() != Reachability::NotReachable;
    }
};

}  // namespace ludo
