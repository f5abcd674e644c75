#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

class TzSoundManager;

namespace ludo {
class AudioOutput;
class AudioSource;
}  // namespace ludo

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

    // One source for each source field of the manager, in the fields' order; null where the output
    // cannot load the clip. Touches no manager, so that a worker thread may open (and decode) them.
    static std::vector<std::shared_ptr<ludo::AudioSource>> OpenSources(
        ludo::AudioOutput& audio, const std::filesystem::path& folder = DefaultFolder());
    // Gives the manager's source fields the sources OpenSources made; returns how many are not null.
    static int Install(TzSoundManager& manager,
                       const std::vector<std::shared_ptr<ludo::AudioSource>>& sources);
    // Gives every source field of the manager its clip from `audio`. A clip the output cannot load
    // leaves its field null, so that effect stays silent. Returns how many sources were opened.
    static int OpenAll(TzSoundManager& manager, ludo::AudioOutput& audio,
                       const std::filesystem::path& folder = DefaultFolder());
};
