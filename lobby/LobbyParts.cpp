/*
 * Builds the lobby's objects under the given root; Nofifications and FirebaseManager must share
 * one object, because FirebaseManager looks for Nofifications on its own object when a message
 * arrives.
 */
#include "lobby/LobbyParts.h"

#include "lobby/FirebaseManager.h"
#include "lobby/Nofifications.h"
#include "lobby/ProcessDeepLinkMngr.h"
#include "lobby/SmsReceiver.h"
#include "lobby/WebViewManager.h"
#include "platform/engine/ViewObject.h"

void LobbyParts::AddTo(ludo::ViewObject& root) {
    ludo::ViewObject& host = root.CreateChild("WebViewManager");
    host.AddComponent<WebViewManager>();
    host.CreateChild("SmsReceiver").AddComponent<SmsReceiver>();
    root.CreateChild("ProcessDeepLinkMngr").AddComponent<ProcessDeepLinkMngr>();
    ludo::ViewObject& push = root.CreateChild("FirebaseManager");
    push.AddComponent<Nofifications>();
    push.AddComponent<FirebaseManager>();
}
