#pragma once

#include "app/Environment.h"

// The staging API: https on port 443. The host is $LUDO_HOST_STAGING, by default "staging-api.ludo.example".
class EnvironmentStaging : public Environment {
  public:
    static constexpr const char* kHostVariable = "LUDO_HOST_STAGING";
    static constexpr const char* kDefaultHost = "staging-api.ludo.example";

    EnvironmentStaging();
};
