/*
 * Pairs the sound manager's source fields with their clip files. OpenSources and Install both walk
 * TzSoundManager::SourceFields, so the position in the vector is all that ties a source to its
 * field. OpenAll runs the two steps one after the other.
 */
#include "device/SoundClips.h"

#include <string>

#include "device/TzSoundManager.h"
#include "platform/AudioOutput.h"

#ifndef LUDO_ASSET_DIR
// Used when the build sets no folder; being relative, it depends on the working directory.
#define LUDO_ASSET_DIR "assets"
#endif

std::filesystem::path SoundClips::DefaultFolder() {
    return std::filesystem::path(LUDO_ASSET_DIR) / "sounds";
}

std::filesystem::path SoundClips::ClipPath(const std::filesystem::path& folder, std::string_view sourceName) {
    return folder / (std::string(sourceName) + std::string(kExtension));
}

bool SoundClips::Loops(std::string_view sourceName) {
    return sourceName == "JoinLoop_Source" || sourceName == "Spinner_Source";
}

std::vector<std::shared_ptr<ludo::AudioSource>> SoundClips::OpenSources(ludo::AudioOutput& audio,
                                                                        const std::filesystem::path& folder) {
    std::vector<std::shared_ptr<ludo::AudioSource>> sources;
    for (const auto& [name, field] : TzSoundManager::SourceFields()) {
        auto source = audio.CreateSource(name, ClipPath(folder, name).string());
        if (source) {
            source->SetLooping(Loops(name));
        }
        // A null source is added too: leaving it out would shift every later clip to the wrong
        // field.
        sources.push_back(std::move(source));
    }
    return sources;
}

int SoundClips::Install(TzSoundManager& manager,
                        const std::vector<std::shared_ptr<ludo::AudioSource>>& sources) {
    int opened = 0;
    std::size_t index = 0;
    for (const auto& [name, field] : TzSoundManager::SourceFields()) {
        // A list shorter than the fields leaves the rest null, whatever they held before.
        auto source = index < sources.size() ? sources[index] : nullptr;
        ++index;
        // Counted before the move below, which empties the pointer.
        opened += source ? 1 : 0;
        manager.*field = std::move(source);
    }
    return opened;
}

int SoundClips::OpenAll(TzSoundManager& manager, ludo::AudioOutput& audio,
                        const std::filesystem::path& folder) {
    return Install(manager, OpenSources(audio, folder));
}
