/*
 * Records what the app plays: the constructor installs a headless audio output and vibration, then
 * opens the sound manager's clips on that same output.
 */
#include "tests/support/HeadlessSounds.h"

#include <utility>

#include "app/GameManager.h"
#include "device/SoundClips.h"
#include "device/TzSoundManager.h"
#include "platform/engine/ViewObject.h"

namespace ludo::testing {

namespace {

PlatformServices WithSound(std::shared_ptr<AudioOutput> audio, std::shared_ptr<Vibration> vibration) {
    PlatformServices services = PlatformServices::Current();
    services.audio = std::move(audio);
    services.vibration = std::move(vibration);
    return services;
}

}  // namespace

// The header declares audio_ and vibration_ before services_, so both exist when this initializer
// copies them; moving services_ above them would break that.
HeadlessSounds::HeadlessSounds(GameManager& root, ViewObject& object)
    : services_(WithSound(audio_, vibration_)) {
    auto& manager = object.AddComponent<TzSoundManager>();
    root.tempLoginResponse->sound = true;
    root.tempLoginResponse->vibration = true;
    SoundClips::OpenAll(manager, *audio_);
}

void HeadlessSounds::Clear() {
    audio_->ClearJournal();
    vibration_->pulses.clear();
}

}  // namespace ludo::testing
