/*
 * Walks a stack of permissions as soon as the component awakes, logging the state of each. The
 * stack is built anew before the walk, so another call of OpenAllPermissions starts over.
 */
#include "device/AndroidPermissionHandler.h"

#include "app/GameManager.h"
#include "platform/Permissions.h"
#include "platform/PlatformServices.h"

void AndroidPermissionHandler::Awake() {
    OpenAllPermissions();
}

void AndroidPermissionHandler::OpenAllPermissions() {
    isItPermissionTime = true;
    CreatePermissionList();
    AskForPermissions();
}

void AndroidPermissionHandler::CreatePermissionList() {
    permissions = std::stack<std::string>();
    permissions.push("android.permission.VIBRATE");
}

void AndroidPermissionHandler::AskForPermissions() {
    while (!permissions.empty()) {
        nextPermission = permissions.top();
        permissions.pop();
        const auto& service = ludo::PlatformServices::Current().permissions;
        // Without a permission service everything counts as granted, so the request below is
        // reached only when there is a service.
        const bool granted = !service || service->HasUserAuthorizedPermission(nextPermission);
        GameManager::DebugLog(nextPermission + (granted ? " is granted" : " is not granted"));
        if (!granted) {
            // The walk ends here with isItPermissionTime still true; only a walk that empties the
            // stack clears it.
            service->RequestUserPermission(nextPermission);
            return;
        }
        if (!isItPermissionTime) {
            return;
        }
    }
    isItPermissionTime = false;
}
