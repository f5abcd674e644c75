#include "tests/support/HeadlessSounds.h"

#include <utility>

#include "app/GameManager.h"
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

HeadlessSounds::HeadlessSounds(GameManager& root, ViewObject& object)
    : services_(WithSound(audio_, vibration_)) {
    auto& manager = object.AddComponent<TzSoundManager>();
    root.tempLoginResponse->sound = true;
    root.tempLoginResponse->vibration = true;
    using Source = std::shared_ptr<AudioSource> TzSoundManager::*;
    const std::pair<const char*, Source> sources[] = {
        {"Click_Source", &TzSoundManager::Click_Source},
        {"Error_Source", &TzSoundManager::Error_Source},
        {"Alert_Source", &TzSoundManager::Alert_Source},
        {"Dice_Source", &TzSoundManager::Dice_Source},
        {"Token_Source", &TzSoundManager::Token_Source},
        {"Win_Source", &TzSoundManager::Win_Source},
        {"Lose_Source", &TzSoundManager::Lose_Source},
        {"SkyShoot_Source", &TzSoundManager::SkyShoot_Source},
        {"Extra_Time_Source", &TzSoundManager::Extra_Time_Source},
        {"JoinLoop_Source", &TzSoundManager::JoinLoop_Source},
        {"Slap_Source", &TzSoundManager::Slap_Source},
        {"Spinner_Source", &TzSoundManager::Spinner_Source},
        {"HomeEffect_Source", &TzSoundManager::HomeEffect_Source},
        {"HitEffect_Source", &TzSoundManager::HitEffect_Source},
        {"UpdateEffect_Score", &TzSoundManager::UpdateEffect_Score},
    };
    for (const auto& [name, field] : sources) {
        manager.*field = audio_->CreateSource(name, std::string(name) + ".ogg");
    }
}

void HeadlessSounds::Clear() {
    audio_->ClearJournal();
    vibration_->pulses.clear();
}

}  // namespace ludo::testing
