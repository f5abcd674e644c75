#include "platform/desktop/SdlModule.h"
#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>

// The module's entry (SdlModule::Entry), looked up by name when the program has loaded it.
extern "C" void ludo_sdl_open_audio(std::shared_ptr<ludo::AudioOutput>* output) {
    if (output != nullptr) {
        *output = ludo::SdlAudioOutput::Open();
    }
}

// The thread that opened the output (the worker, no thread of SDL's) is done with SDL: what SDL keeps
// for each thread it has seen goes now, instead of with a thread that SDL never hears end.
extern "C" void ludo_sdl_release_thread() {
    SDL_TLSCleanup();
}
