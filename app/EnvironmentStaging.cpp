/*
 * Settles the host when constructed; scheme, port and folder are constants.
 */
#include "app/EnvironmentStaging.h"

EnvironmentStaging::EnvironmentStaging()
    : Environment("ludo", "https", HostSetting(kHostVariable, kDefaultHost), "443") {}
