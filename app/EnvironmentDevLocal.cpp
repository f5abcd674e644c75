/*
 * Reads its host variable at construction; later changes have no effect.
 */
#include "app/EnvironmentDevLocal.h"

EnvironmentDevLocal::EnvironmentDevLocal()
    : Environment("ludo", "http", HostSetting(kHostVariable, kDefaultHost), "8411") {}
