#pragma once

#include <memory>

namespace ludo {

class AudioOutput;
class Installer;
class KeyInput;
class KeyStore;
class PreferenceStore;
class ScreenCapture;
class ScreenPolicy;
class Toast;
class Vibration;

// The platform's services for this run, chosen by the shell (desktop adapters or headless doubles)
// before the first scene loads, and read on the main thread. A service that is null is not available
// on this platform: its users behave as if the device had no such part (no key presses, no sound, no
// vibration, no toasts, no key store, no screen capture, no preference store, no installer).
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

    static PlatformServices& Current();
};

}  // namespace ludo
