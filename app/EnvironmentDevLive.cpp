/*
 * Looks the host up once, at construction, and fixes the rest.
 */
#include "app/EnvironmentDevLive.h"

EnvironmentDevLive::EnvironmentDevLive()
    : Environment("ludo", "http", HostSetting(kHostVariable, kDefaultHost), "8411") {}
