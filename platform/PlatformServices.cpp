#include "platform/PlatformServices.h"

#include "platform/AudioOutput.h"
#include "platform/Installer.h"
#include "platform/KeyInput.h"
#include "platform/KeyStore.h"
#include "platform/PreferenceStore.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenPolicy.h"
#include "platform/Toast.h"
#include "platform/Vibration.h"

namespace ludo {

PlatformServices& PlatformServices::Current() {
    static PlatformServices services;
    return services;
}

}  // namespace ludo
