#pragma once

#include <memory>

namespace ludo {

class AudioOutput;

// What the program knows of the sound module (platform/sdl, built as ludo-sdl.so beside the program):
// its file and its one entry, which opens the desktop's sound output through SDL. The program loads it
// after its window's first frame, on the worker (DesktopModule), with SDL's libraries and their codecs.
class SdlModule {
  public:
    static constexpr const char* kFileName = "ludo-sdl.so";
    static constexpr const char* kEntryName = "ludo_sdl_open_audio";
    static constexpr const char* kReleaseThreadName = "ludo_sdl_release_thread";

    // Opens the sound output into `output`: silent, never null, when there is no audio device. Any thread.
    using Entry = void (*)(std::shared_ptr<AudioOutput>* output);
    // Frees what SDL keeps for the calling thread, once it is done with the output's first work there.
    using ReleaseThread = void (*)();
};

}  // namespace ludo
