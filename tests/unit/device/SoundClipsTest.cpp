#include "device/SoundClips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "device/TzSoundManager.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlAudioSource.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

class SoundClipsTest : public EngineTest {
  protected:
    // Without a display SDL does not go looking for a session bus through the X server.
    void SetUp() override { environment.Set("SDL_AUDIODRIVER", "dummy").Unset("DISPLAY"); }

    ScopedEnvironment environment;
    TzSoundManager& sounds = Root("SoundManager").AddComponent<TzSoundManager>();
};

// The clips committed under assets/sounds are decoded by the desktop's real mixer: each of the fifteen
// sources gets one, and each is a short effect rather than an empty or runaway file.
TEST_F(SoundClipsTest, EverySourceOfTheManagerHasAClipThatDecodes) {
    const auto audio = SdlAudioOutput::Open();
    ASSERT_TRUE(audio->Audible());
    EXPECT_EQ(SoundClips::OpenAll(sounds, *audio), 15);
    EXPECT_EQ(TzSoundManager::SourceFields().size(), 15u);
    for (const auto& [name, field] : TzSoundManager::SourceFields()) {
        SCOPED_TRACE(name);
        ASSERT_NE(sounds.*field, nullptr);
        EXPECT_EQ((sounds.*field)->Name(), name);
        const auto length = static_cast<SdlAudioSource&>(*(sounds.*field)).Length();
        EXPECT_GE(length, 80ms);
        EXPECT_LE(length, 2500ms);
    }
}

// A worker opens the sources without the manager; the loop gives them to the manager afterwards, each to
// its own field, and a clip that did not load leaves its field empty.
TEST_F(SoundClipsTest, SourcesOpenedApartFromTheManagerGoToTheirFieldsInOrder) {
    HeadlessAudioOutput audio;
    auto sources = SoundClips::OpenSources(audio, "/games/ludo/sounds");
    ASSERT_EQ(sources.size(), 15u);
    EXPECT_EQ(sounds.Click_Source, nullptr);
    // As a clip the output cannot load comes back.
    sources[3].reset();
    EXPECT_EQ(SoundClips::Install(sounds, sources), 14);
    std::size_t index = 0;
    for (const auto& [name, field] : TzSoundManager::SourceFields()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sounds.*field, sources[index++]);
        EXPECT_EQ(sounds.*field == nullptr, index == 4);
    }
}

TEST_F(SoundClipsTest, ClipsAreNamedAfterTheirSourcesAndOnlyTheWaitAndTheSpinnerLoop) {
    HeadlessAudioOutput audio;
    const std::filesystem::path folder = "/games/ludo/sounds";
    ASSERT_EQ(SoundClips::OpenAll(sounds, audio, folder), 15);
    for (const auto& [name, field] : TzSoundManager::SourceFields()) {
        SCOPED_TRACE(name);
        const HeadlessAudioSource* source = audio.Source(name);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source, (sounds.*field).get());
        EXPECT_EQ(source->ClipPath(), "/games/ludo/sounds/" + std::string(name) + ".ogg");
        const std::string loops = name;
        EXPECT_EQ(source->IsLooping(), loops == "JoinLoop_Source" || loops == "Spinner_Source");
    }
    EXPECT_EQ(SoundClips::DefaultFolder().filename(), "sounds");
    EXPECT_TRUE(std::filesystem::is_directory(SoundClips::DefaultFolder()));
}

TEST_F(SoundClipsTest, ASourceWhoseClipIsMissingStaysSilent) {
    TempFolder folder;
    std::filesystem::copy_file(SoundClips::ClipPath(SoundClips::DefaultFolder(), "Click_Source"),
                               SoundClips::ClipPath(folder.Path(), "Click_Source"));
    const auto audio = SdlAudioOutput::Open();
    sounds.Dice_Source =
        audio->CreateSource("stale", SoundClips::ClipPath(SoundClips::DefaultFolder(), "Dice_Source"));
    EXPECT_EQ(SoundClips::OpenAll(sounds, *audio, folder.Path()), 1);
    EXPECT_NE(sounds.Click_Source, nullptr);
    EXPECT_EQ(sounds.Dice_Source, nullptr) << "a clip that is not there replaces what the field held";
    EXPECT_EQ(sounds.Win_Source, nullptr);
}

}  // namespace
}  // namespace ludo::testing
