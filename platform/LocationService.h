#pragma once

namespace ludo {

// The device's location service: switched on or off by the user, started for a fix, read, stopped.
class LocationService {
  public:
    enum class Status { Stopped, Initializing, Running, Failed };
    struct Reading {
        float latitude = 0;
        float longitude = 0;
    };

    virtual ~LocationService() = default;
    virtual bool IsEnabledByUser() const = 0;
    virtual Status GetStatus() const = 0;
    // Accuracy and update distance in metres.
    virtual void Start(float desiredAccuracy, float updateDistance) = 0;
    virtual Reading LastData() const = 0;
    virtual void Stop() = 0;
};

}  // namespace ludo
