#pragma once

// The sound and vibration cues that the notices, the alert and the loading label give. The app's sound
// manager implements them and registers itself as Instance when it is made (and clears it when it
// goes); with nothing registered the cues are silent, as on a board built without sound.
class SoundCues {
  public:
    virtual ~SoundCues();

    virtual void Click_Sound() = 0;
    virtual void Message_Sound() = 0;
    virtual void Viberate() = 0;

    static SoundCues* Instance;

    // Each cue through Instance, or nothing when none is registered.
    static void Click();
    static void Message();
    static void Vibrate();
};
