/*
 * Fixes everything at construction, with only the host open to override.
 */
#include "app/EnvironmentProduction.h"

EnvironmentProduction::EnvironmentProduction()
    : Environment("ludo", "https", HostSetting(kHostVariable, kDefaultHost), "443") {}
