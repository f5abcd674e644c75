#include "platform/sdl/SdlAudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/Log.h"
#include "platform/sdl/SdlAudioOutput.h"

namespace ludo {

SdlAudioSource::SdlAudioSource(std::shared_ptr<const SdlAudioOutput> output, std::string name,
                               Mix_Chunk* clip, int channel)
    : output_(std::move(output)), name_(std::move(name)), clip_(clip), channel_(channel) {}

SdlAudioSource::~SdlAudioSource() {
    // The channel must let go of the clip before the clip's samples are freed.
    Mix_HaltChannel(channel_);
    Mix_FreeChunk(clip_);
    SdlAudioOutput::ReleaseChannel(channel_);
}

void SdlAudioSource::Play() {
    // Playing on a channel that is busy replaces what it plays, which restarts the clip.
    if (Mix_PlayChannel(channel_, clip_, looping_ ? -1 : 0) < 0) {
        Log::Debug("Sound " + name_ + " not played: " + Mix_GetError());
    }
}

void SdlAudioSource::Stop() {
    Mix_HaltChannel(channel_);
}

bool SdlAudioSource::IsPlaying() const {
    return Mix_Playing(channel_) != 0;
}

std::chrono::milliseconds SdlAudioSource::Length() const {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return std::chrono::milliseconds(0);
    }
    const long long bytesPerSecond =
        static_cast<long long>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return std::chrono::milliseconds(static_cast<long long>(clip_->alen) * 1000 / bytesPerSecond);
}

}  // namespace ludo
