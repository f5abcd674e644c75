/*
 * Holds the single set of services that the whole process shares.
 */
#include "platform/PlatformServices.h"

#include "platform/AppLinks.h"
#include "platform/AudioOutput.h"
#include "platform/Installer.h"
#include "platform/Intents.h"
#include "platform/KeyInput.h"
#include "platform/KeyStore.h"
#include "platform/LocalNotifications.h"
#include "platform/LocationService.h"
#include "platform/NativeDialogs.h"
#include "platform/NetworkReachability.h"
#include "platform/Permissions.h"
#include "platform/PreferenceStore.h"
#include "platform/PushService.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenPolicy.h"
#include "platform/SmsRetriever.h"
#include "platform/Toast.h"
#include "platform/Vibration.h"
#include "platform/WebView.h"

namespace ludo {

// Built on the first call with every service null; callers get a reference to the same object, so
// what the shell assigns is what later readers see.
PlatformServices& PlatformServices::Current() {
    static PlatformServices services;
    return services;
}

}  // namespace ludo
