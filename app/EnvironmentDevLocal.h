#pragma once

#include "app/Environment.h"

// The development server on the office LAN: http on port 8411. The host is $LUDO_HOST_DEVLOCAL, by default
// "192.168.1.10".
class EnvironmentDevLocal : public Environment {
  public:
    static constexpr const char* kHostVariable = "LUDO_HOST_DEVLOCAL";
    static constexpr const char* kDefaultHost = "192.168.1.10";

    EnvironmentDevLocal();
};
