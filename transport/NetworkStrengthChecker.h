#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"

namespace ludo {
class HttpClient;
}

// The signal icon on the board: times a GET of a probe address every few seconds and shows one of five
// icons by the round-trip time. It only informs the player; the broker session does not depend on it.
class NetworkStrengthChecker : public ludo::Behaviour {
  public:
    // Probed when the launch record names no address.
    static constexpr const char* kDefaultHostToPing = "https://www.google.com/generate_204";

    // A setting of the build: the address probed instead of an empty one.
    std::string defaultHostToPing = kDefaultHostToPing;
    std::string hostToPing = kDefaultHostToPing;
    bool isStart = false;
    ludo::Handle<ludo::Image> SignelImage;
    // Index 0 is no or a bad connection, 4 an excellent one.
    std::vector<ludo::Sprite> network_SPs;

    ~NetworkStrengthChecker() override;

    void Start() override;

    // Stores both; with `isStart` it starts one more probe loop. Without it every loop ends at its next
    // round.
    void Show(bool isStart, std::string hostToPing);
    void EvaluateNetworkStrength(double totalMilliseconds, bool isError);

    // The icon for a round trip, 0 to 4.
    static int IconFor(double totalMilliseconds, bool isError);

  private:
    ludo::Routine ProbeLoop();
    void ShowIcon(int index);
    std::shared_ptr<ludo::HttpClient> Http();

    std::shared_ptr<ludo::HttpClient> http_;
};
