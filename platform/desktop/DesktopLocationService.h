#pragma once

#include <memory>

#include "platform/LocationService.h"

namespace ludo {

// The device's location from GeoClue2 over the system bus: starting asks GeoClue for a fix of street
// accuracy, and the service runs once it has one. Without GeoClue (or when it refuses the app) the
// service fails, as a phone's does without a fix.
class DesktopLocationService : public LocationService {
  public:
    DesktopLocationService();
    ~DesktopLocationService() override;

    bool IsEnabledByUser() const override { return true; }
    Status GetStatus() const override;
    void Start(float desiredAccuracy, float updateDistance) override;
    Reading LastData() const override;
    void Stop() override;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace ludo
