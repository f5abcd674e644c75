#pragma once

#include <memory>

namespace ludo {

class AppLinks;
class AudioOutput;
class Installer;
class Intents;
class KeyInput;
class KeyStore;
class LocalNotifications;
class LocationService;
class NativeDialogs;
class NetworkReachability;
class Permissions;
class PreferenceStore;
class PushService;
class ScreenCapture;
class ScreenPolicy;
class SmsRetriever;
class Toast;
class Vibration;
class WebViewFactory;

// The platform's services for this run, chosen by the shell (desktop adapters or headless doubles)
// before the first scene loads, and read on the main thread. A service that is null is not available
// on this platform: its users behave as if the device had no such part (no key presses, no sound, no
// vibration, no toasts, no key store, no screen capture, no preference store, no installer, no web view,
// no phone services).
struct PlatformServices {
    std::shared_ptr<KeyInput> keyInput{};
    std::shared_ptr<ScreenPolicy> screen{};
    std::shared_ptr<AudioOutput> audio{};
    std::shared_ptr<Vibration> vibration{};
    std::shared_ptr<Toast> toast{};
    std::shared_ptr<KeyStore> keyStore{};
    std::shared_ptr<ScreenCapture> screenCapture{};
    std::shared_ptr<PreferenceStore> preferences{};
    std::shared_ptr<Installer> installer{};
    // Whether the device has any network at all; while it is not set, the broker session takes the
    // network to be there.
    std::shared_ptr<NetworkReachability> network{};
    // The web lobby's view and the phone's services around it.
    std::shared_ptr<WebViewFactory> webViews{};
    std::shared_ptr<Permissions> permissions{};
    std::shared_ptr<NativeDialogs> dialogs{};
    std::shared_ptr<Intents> intents{};
    std::shared_ptr<LocationService> location{};
    std::shared_ptr<SmsRetriever> sms{};
    std::shared_ptr<PushService> push{};
    std::shared_ptr<LocalNotifications> notifications{};
    std::shared_ptr<AppLinks> appLinks{};

    static PlatformServices& Current();
};

}  // namespace ludo
