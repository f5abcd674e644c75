#pragma once

#include <memory>
#include <span>

#include "platform/AudioOutput.h"
#include "platform/engine/Behaviour.h"

// The one player of the app's sound effects and the phone's vibration. Callers ask by role; each
// effect has its own source (one voice), and every call reads the user's `sound` and `vibration`
// settings from the root's account record at that moment. Without a root or an account record (after
// a logout) sound and vibration count as off.
class TzSoundManager : public ludo::Behaviour {
  public:
    static constexpr int kVibrationMilliseconds = 50;

    // The one sound manager; set when it is created and cleared when it goes.
    static TzSoundManager* Instance;

    // The sources come with the layout; a source that is null does not exist and is never played.
    std::shared_ptr<ludo::AudioSource> Click_Source;
    std::shared_ptr<ludo::AudioSource> Error_Source;
    std::shared_ptr<ludo::AudioSource> Alert_Source;
    std::shared_ptr<ludo::AudioSource> Dice_Source;
    std::shared_ptr<ludo::AudioSource> Token_Source;
    std::shared_ptr<ludo::AudioSource> Win_Source;
    std::shared_ptr<ludo::AudioSource> Lose_Source;
    std::shared_ptr<ludo::AudioSource> SkyShoot_Source;
    std::shared_ptr<ludo::AudioSource> Extra_Time_Source;
    std::shared_ptr<ludo::AudioSource> JoinLoop_Source;
    std::shared_ptr<ludo::AudioSource> Slap_Source;
    std::shared_ptr<ludo::AudioSource> Spinner_Source;
    std::shared_ptr<ludo::AudioSource> HomeEffect_Source;
    std::shared_ptr<ludo::AudioSource> HitEffect_Source;
    std::shared_ptr<ludo::AudioSource> UpdateEffect_Score;

    // Each source field with its name, in declaration order, for the scene that fills them.
    struct SourceField {
        const char* name;
        std::shared_ptr<ludo::AudioSource> TzSoundManager::*field;
    };
    static std::span<const SourceField> SourceFields();

    TzSoundManager();
    ~TzSoundManager() override;

    void Start() override;

    void Click_Sound();
    void DiceRolled();
    void Play_AS_TokenJump();
    void ErrorShow_Sound();
    void PopUpShow_Sound();
    void Message_Sound();
    void Slap_sound();
    void HomeEffectSound();
    void HitEffectSound();
    void UpdateScore();
    // Plays only while a game runs.
    void Extra_Timer_Sound();

    // Start the clip when the argument is true, stop it when false; with sound off nothing, not even
    // the stop.
    void Win_sound(bool play);
    void Loose_sound(bool play);
    void SkyShoot_Sound(bool play);
    void Spinner_sound(bool isInput);

    // Whatever the settings.
    void StopSound(const std::shared_ptr<ludo::AudioSource>& source);
    // Every source but the fireworks and the count-down tick.
    void StopAllSound();

    void Viberate();

  private:
    static bool SoundOn();
    static bool VibrationOn();
    void Play(const std::shared_ptr<ludo::AudioSource>& source);
    void PlayOrStop(const std::shared_ptr<ludo::AudioSource>& source, bool play);
};
