#pragma once

#include <memory>
#include <string>

#include "platform/AudioOutput.h"

namespace ludo {

// The desktop's sound output on SDL2_mixer. Each source it makes holds one decoded clip (Ogg Vorbis,
// WAV and the other formats SDL_mixer reads) on a mixer channel of its own, so one effect never cuts
// another off. A machine without an audio device runs silent: the output says so once in the log and
// makes no sources. Tests pick SDL's "dummy" driver (SDL_AUDIODRIVER=dummy), which plays in real time
// into nothing.
class SdlAudioOutput : public AudioOutput, public std::enable_shared_from_this<SdlAudioOutput> {
  public:
    // Opens the default audio device. Sources keep the device open until the last of them goes.
    static std::shared_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False when there was no device to open; such an output makes no sources.
    bool Audible() const { return audible_; }
    std::shared_ptr<AudioSource> CreateSource(const std::string& name, const std::string& clipPath) override;

  private:
    friend class SdlAudioSource;

    SdlAudioOutput() = default;
    // Mixer channels are the process's, shared by every output that is open; these run on the main
    // thread only.
    static int TakeChannel();
    static void ReleaseChannel(int channel);

    bool audible_ = false;
};

}  // namespace ludo
