/*
 * Forwards the static cue calls to the registered instance.
 */
#include "board/SoundCues.h"

SoundCues* SoundCues::Instance = nullptr;

SoundCues::~SoundCues() {
    // Clears just its own registration, so destroying an older object leaves a newer one in place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SoundCues::Click() {
    if (Instance != nullptr) {
        Instance->Click_Sound();
    }
}

void SoundCues::Message() {
    if (Instance != nullptr) {
        Instance->Message_Sound();
    }
}

void SoundCues::Vibrate() {
    if (Instance != nullptr) {
        Instance->Viberate();
    }
}
