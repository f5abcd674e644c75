#pragma once

#include <stack>
#include <string>

#include "platform/engine/Behaviour.h"

// Asks, when it is created, for each permission of its list that is not granted yet (the list holds
// only the vibration permission). The walk stops at the first one it has to ask for.
class AndroidPermissionHandler : public ludo::Behaviour {
  public:
    bool isItPermissionTime = false;
    std::string nextPermission;
    std::stack<std::string> permissions;

    void Awake() override;

    void OpenAllPermissions();
    void CreatePermissionList();
    void AskForPermissions();
};
