#pragma once

#include "app/Environment.h"

// The production API: https on port 443. The host is $LUDO_HOST_PRODUCTION, by default "api.ludo.example".
class EnvironmentProduction : public Environment {
  public:
    static constexpr const char* kHostVariable = "LUDO_HOST_PRODUCTION";
    static constexpr const char* kDefaultHost = "api.ludo.example";

    EnvironmentProduction();
};
