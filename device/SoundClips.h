#pragma once

#include <filesystem>
#include <string_view>

class TzSoundManager;

namespace ludo {
class AudioOutput;
}

// The clips that come with the sound manager's sources: one file per source in the game's sound folder,
// named after the source field (`assets/sounds/Click_Source.ogg`). The matchmaking wait and the
// count-down's spinner loop until they are stopped; every other clip plays once.
class SoundClips {
  public:
    static constexpr std::string_view kExtension = ".ogg";

    // The repository's assets/sounds folder.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path ClipPath(const std::filesystem::path& folder, std::string_view sourceName);
    static bool Loops(std::string_view sourceName);

    // Gives every source field of the manager its clip from `audio`. A clip the output cannot load
    // leaves its field null, so that effect stays silent. Returns how many sources were opened.
    static int OpenAll(TzSoundManager& manager, ludo::AudioOutput& audio,
                       const std::filesystem::path& folder = DefaultFolder());
};
