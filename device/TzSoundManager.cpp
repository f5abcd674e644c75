/*
 * Plays and stops the app's sound effects and sets off the vibration. The effect methods pick a
 * source and pass it to Play or PlayOrStop, which do nothing for a null source or with sound off,
 * while StopSound and StopAllSound pass over the setting. The settings are looked up through
 * GameManager::Instance and not kept here, so a change takes effect with the next call.
 */
#include "device/TzSoundManager.h"

#include <chrono>

#include "app/GameManager.h"
#include "platform/PlatformServices.h"
#include "platform/Vibration.h"

TzSoundManager* TzSoundManager::Instance = nullptr;

std::span<const TzSoundManager::SourceField> TzSoundManager::SourceFields() {
    // SoundClips builds the file names from these names, so UpdateEffect_Score is read from
    // UpdateEffect_Score.ogg and a changed name needs a renamed file. A source field that is not
    // in this table gets no clip from there.
    static const SourceField fields[] = {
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
    return fields;
}

TzSoundManager::TzSoundManager() {
    // The manager created last becomes the instance.
    Instance = this;
}

TzSoundManager::~TzSoundManager() {
    // When a newer manager has taken over, the older one leaves the pointer alone as it goes.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TzSoundManager::Start() {
    StopAllSound();
}

bool TzSoundManager::SoundOn() {
    const GameManager* root = GameManager::Instance;
    return root != nullptr && root->tempLoginResponse && root->tempLoginResponse->sound;
}

bool TzSoundManager::VibrationOn() {
    const GameManager* root = GameManager::Instance;
    return root != nullptr && root->tempLoginResponse && root->tempLoginResponse->vibration;
}

void TzSoundManager::Play(const std::shared_ptr<ludo::AudioSource>& source) {
    if (source && SoundOn()) {
        source->Play();
    }
}

void TzSoundManager::PlayOrStop(const std::shared_ptr<ludo::AudioSource>& source, bool play) {
    // The setting is checked ahead of both branches; a clip that must end whatever the setting is
    // goes through StopSound.
    if (!source || !SoundOn()) {
        return;
    }
    if (play) {
        source->Play();
    } else {
        source->Stop();
    }
}

void TzSoundManager::Click_Sound() {
    Play(Click_Source);
}
void TzSoundManager::DiceRolled() {
    Play(Dice_Source);
}
void TzSoundManager::Play_AS_TokenJump() {
    Play(Token_Source);
}
void TzSoundManager::ErrorShow_Sound() {
    Play(Error_Source);
}
void TzSoundManager::PopUpShow_Sound() {
    Play(Alert_Source);
}
// Shares its source with PopUpShow_Sound, so stopping Alert_Source silences either of them.
void TzSoundManager::Message_Sound() {
    Play(Alert_Source);
}
void TzSoundManager::Slap_sound() {
    Play(Slap_Source);
}
void TzSoundManager::HomeEffectSound() {
    Play(HomeEffect_Source);
}
void TzSoundManager::HitEffectSound() {
    Play(HitEffect_Source);
}
void TzSoundManager::UpdateScore() {
    Play(UpdateEffect_Score);
}

void TzSoundManager::Extra_Timer_Sound() {
    // Without a root no game counts as running, and the sound is left out.
    if (GameManager::Instance != nullptr && GameManager::Instance->gameisStart) {
        Play(Extra_Time_Source);
    }
}

void TzSoundManager::Win_sound(bool play) {
    PlayOrStop(Win_Source, play);
}
void TzSoundManager::Loose_sound(bool play) {
    PlayOrStop(Lose_Source, play);
}
void TzSoundManager::SkyShoot_Sound(bool play) {
    PlayOrStop(SkyShoot_Source, play);
}
// SoundClips sets this source to loop, so whoever starts it has to call again with false to end
// it.
void TzSoundManager::Spinner_sound(bool isInput) {
    PlayOrStop(Spinner_Source, isInput);
}

void TzSoundManager::StopSound(const std::shared_ptr<ludo::AudioSource>& source) {
    if (source) {
        source->Stop();
    }
}

void TzSoundManager::StopAllSound() {
    // The sources are listed by hand, so a new field is silenced here only once it is added.
    // SkyShoot_Source and Slap_Source are not in the list and play on.
    for (const auto* source : {&Click_Source, &Error_Source, &Alert_Source, &Dice_Source, &Token_Source,
                               &Win_Source, &Lose_Source, &Extra_Time_Source, &JoinLoop_Source,
                               &HomeEffect_Source, &HitEffect_Source, &UpdateEffect_Score, &Spinner_Source}) {
        StopSound(*source);
    }
}

void TzSoundManager::Viberate() {
    const auto& vibration = ludo::PlatformServices::Current().vibration;
    // Vibration has a setting of its own and works with sound off.
    if (vibration && VibrationOn()) {
        vibration->Vibrate(std::chrono::milliseconds(kVibrationMilliseconds));
    }
}
