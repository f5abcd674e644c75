#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlAudioSource.h"

namespace ludo {
namespace {

// The mixer's channels are handed out to sources one each. They belong to the process, not to one
// output: SDL_mixer opens one device however many outputs ask, and forgets its channels when the last
// of them closes it.
struct ChannelPool {
    int openOutputs = 0;
    int used = 0;
    std::vector<int> free;
};

ChannelPool& Channels() {
    static ChannelPool pool;
    return pool;
}

// A small buffer keeps a click close to the tap that made it.
constexpr int kBufferFrames = 1024;

// SDL keeps some state of its own (its session bus connection, hints) until it is told to quit; the
// app uses SDL for sound only, so that goes when no subsystem is left.
void QuitUnused() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

// ALSA writes every step of a failed device search to the terminal (eight lines on a machine without a
// sound card). The output says once that it runs silent; ALSA's own lines go to the debug log.
void AlsaToDebugLog(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!Log::DebugEnabled()) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Debug(std::string("ALSA ") + (file != nullptr ? file : "") + ":" + std::to_string(line) + " (" +
               (function != nullptr ? function : "") + "): " + text +
               (error != 0 ? std::string(": ") + snd_strerror(error) : std::string()));
}

}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    snd_lib_error_set_handler(&AlsaToDebugLog);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); the game runs without sound");
        QuitUnused();
        return output;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "); the game runs without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuitUnused();
        return output;
    }
    output->audible_ = true;
    ++Channels().openOutputs;
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (!audible_) {
        return;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (--Channels().openOutputs == 0) {
        Channels() = {};
    }
    QuitUnused();
}

std::shared_ptr<AudioSource> SdlAudioOutput::CreateSource(const std::string& name,
                                                          const std::string& clipPath) {
    if (!audible_) {
        return nullptr;
    }
    // Opened apart from the decoding so that a missing file is reported as such, and closed here: the
    // mixer does not close the file on every path where a clip fails to decode.
    SDL_RWops* file = SDL_RWFromFile(clipPath.c_str(), "rb");
    Mix_Chunk* clip = nullptr;
    if (file != nullptr) {
        clip = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
    }
    if (clip == nullptr) {
        Log::Warning("Sound " + name + " has no clip (" + clipPath + ": " + Mix_GetError() + ")");
        return nullptr;
    }
    return std::make_shared<SdlAudioSource>(shared_from_this(), name, clip, TakeChannel());
}

int SdlAudioOutput::TakeChannel() {
    ChannelPool& pool = Channels();
    if (!pool.free.empty()) {
        const int channel = pool.free.back();
        pool.free.pop_back();
        return channel;
    }
    const int channel = pool.used++;
    if (pool.used > Mix_AllocateChannels(-1)) {
        Mix_AllocateChannels(pool.used);
    }
    return channel;
}

void SdlAudioOutput::ReleaseChannel(int channel) {
    Channels().free.push_back(channel);
}

}  // namespace ludo
