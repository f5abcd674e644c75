#include "platform/desktop/SdlModule.h"
#include "platform/sdl/SdlAudioOutput.h"

// The module's entry (SdlModule::Entry), looked up by name when the program has loaded it.
extern "C" void ludo_sdl_open_audio(std::shared_ptr<ludo::AudioOutput>* output) {
    if (output != nullptr) {
        *output = ludo::SdlAudioOutput::Open();
    }
}
