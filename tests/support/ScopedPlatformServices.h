#pragma once

#include "platform/PlatformServices.h"

namespace ludo::testing {

// Installs the given services for the life of the object and puts back what was there before, so that
// one test's doubles never reach the next test.
class ScopedPlatformServices {
  public:
    explicit ScopedPlatformServices(PlatformServices services) : saved_(PlatformServices::Current()) {
        PlatformServices::Current() = std::move(services);
    }
    ~ScopedPlatformServices() { PlatformServices::Current() = saved_; }
    ScopedPlatformServices(const ScopedPlatformServices&) = delete;
    ScopedPlatformServices& operator=(const ScopedPlatformServices&) = delete;

  private:
    PlatformServices saved_;
};

}  // namespace ludo::testing
