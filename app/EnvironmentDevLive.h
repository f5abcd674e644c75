#pragma once

#include "app/Environment.h"

// The shared development server: http on port 8411. The host is $LUDO_HOST_DEVLIVE, by default
// "dev.ludo.example".
class EnvironmentDevLive : public Environment {
  public:
    static constexpr const char* kHostVariable = "LUDO_HOST_DEVLIVE";
    static constexpr const char* kDefaultHost = "dev.ludo.example";

    EnvironmentDevLive();
};
