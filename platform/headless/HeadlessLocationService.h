#pragma once

#include "platform/LocationService.h"

namespace ludo {

// A location service as a test scripts it: Start moves it to `statusAfterStart` (initialising unless
// told otherwise); the test then sets the status and the reading it wants.
class HeadlessLocationService : public LocationService {
  public:
    bool IsEnabledByUser() const override { return enabledByUser; }
    Status GetStatus() const override { return status; }
    void Start(float desiredAccuracy, float updateDistance) override;
    Reading LastData() const override { return reading; }
    void Stop() override;

    bool enabledByUser = true;
    Status status = Status::Stopped;
    Status statusAfterStart = Status::Initializing;
    Reading reading;
    int starts = 0;
    int stops = 0;
    float lastAccuracy = 0;
    float lastDistance = 0;
};

}  // namespace ludo
