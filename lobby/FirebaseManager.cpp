/*
 * Connects the app to the push service in steps. Start begins a dependency check, and only a
 * positive answer stores the service in app and registers the token and message handlers. A token
 * then goes to GameManager, and a message with text to the Nofifications component on the same
 * object.
 */
#include "lobby/FirebaseManager.h"

#include "app/GameManager.h"
#include "lobby/Nofifications.h"
#include "platform/PlatformServices.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/ViewObject.h"

void FirebaseManager::Start() {
    GooglePlayservices();
}

void FirebaseManager::GooglePlayservices() {
    std::shared_ptr<ludo::PushService> service = ludo::PlatformServices::Current().push;
    if (!service) {
        return;
    }
    service->SetTokenRegistrationOnInitEnabled(true);
    // The answer may come after this method has returned, so the lambda keeps its own reference to
    // the service.
    service->CheckAndFixDependenciesAsync(
        ludo::Guarded(this, [this, service](bool available, const std::string& status) {
            if (!available) {
                GameManager::DebugLog("Could not resolve all Firebase dependencies: " + status);
                return;
            }
            app = service;
            app->SetCrashOnUncaughtException(true);
            app->OnTokenReceived(
                ludo::Guarded(this, [this](const std::string& token) { OnTokenReceived(token); }));
            app->OnMessageReceived(ludo::Guarded(
                this, [this](const ludo::PushService::Message& message) { OnMessageReceived(message); }));
        }));
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    // The registration token addresses this device; it is kept, never written to the log.
    GameManager::DebugLog("Received Registration Token: (" + std::to_string(token.size()) + " characters)");
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->DeviceToken = token;
        GameManager::Instance->DeviceType = "ANDROID";
    }
}

void FirebaseManager::OnMessageReceived(const ludo::PushService::Message& message) {
    GameManager::DebugLog("Received a new message from: " + message.from);
    GameManager::DebugLog("Message ID: " + message.messageId);
    // Messages without a notification or with an empty body are logged above but not shown.
    if (!message.hasNotification || message.body.empty()) {
        return;
    }
    if (auto* notifications = Object().GetComponent<Nofifications>()) {
        notifications->ShowData(message);
    }
}
