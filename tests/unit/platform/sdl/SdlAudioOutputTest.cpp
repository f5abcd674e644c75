/*
 * Runs the SDL audio output against a generated tone and chosen driver settings, so no sound card
 * is needed. The fixture selects SDL's dummy driver and writes the tone before each test; a test
 * then opens an output, asks it for sources by name and file path, and follows them through
 * IsPlaying while the clip runs in real time. The tests for a missing device change the
 * environment before Open and count the warnings in the captured log.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlAudioSource.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace ludo::testing {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit WAV file of a 440 Hz tone.
void WriteTone(const std::filesystem::path& file, std::chrono::milliseconds length) {
    constexpr std::uint32_t kRate = 44100;
    // Multiplying before dividing keeps lengths under a second: 150 ms gives 44100 * 150 / 1000 =
    // 6615 frames.
    const auto frames = static_cast<std::uint32_t>(kRate * length.count() / 1000);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
    }
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the eight bytes up to and including itself: 6615 frames are 13230
    // data bytes, so 13266 is written.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second, bytes per frame and bits per sample must agree with each other: 2 bytes a
    // frame at 44100 frames make 88200 bytes a second.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// The dummy driver plays in real time, so a clip's end is an event to wait for.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock, so it runs at least once even with a zero timeout,
    // and one that already holds returns without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class SdlAudioOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a display SDL does not go looking for a session bus through the X server.
        environment.Set("SDL_AUDIODRIVER", "dummy").Unset("DISPLAY");
        WriteTone(tone, 150ms);
    }

    ScopedEnvironment environment;
    // Must stay above tone, whose initialiser asks it for a path; members are built in the order
    // they are declared.
    TempFolder folder;
    std::filesystem::path tone = folder.Path() / "tone.wav";
};

TEST_F(SdlAudioOutputTest, AClipPlaysToItsEndOrUntilStoppedAndALoopingOneGoesOn) {
    const auto output = SdlAudioOutput::Open();
    ASSERT_TRUE(output->Audible());
    const auto once = output->CreateSource("Once", tone.string());
    const auto loop = output->CreateSource("Loop", tone.string());
    ASSERT_TRUE(once && loop);
    EXPECT_EQ(once->Name(), "Once");
    // The cast relies on CreateSource handing out an SdlAudioSource; the length may differ by 2 ms
    // from the 150 written.
    EXPECT_NEAR(static_cast<double>(static_cast<SdlAudioSource&>(*once).Length().count()), 150.0, 2.0);
    loop->SetLooping(true);
    EXPECT_FALSE(once->IsPlaying());

    once->Play();
    loop->Play();
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_TRUE(loop->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !once->IsPlaying(); })) << "the clip never ended";
    EXPECT_TRUE(loop->IsPlaying()) << "the looping source started with the other and must outlast it";

    loop->Stop();
    EXPECT_FALSE(loop->IsPlaying());
    once->Play();
    EXPECT_TRUE(once->IsPlaying()) << "a source plays again after its clip ended";
    once->Stop();
    EXPECT_FALSE(once->IsPlaying());
}

// The mixer starts with eight channels; the game has fifteen effects, which must not share voices.
TEST_F(SdlAudioOutputTest, EverySourceHasAVoiceOfItsOwnAndKeepsTheDeviceOpen) {
    auto output = SdlAudioOutput::Open();
    ASSERT_TRUE(output->Audible());
    std::vector<std::shared_ptr<AudioSource>> sources;
    for (int i = 0; i < 15; ++i) {
        sources.push_back(output->CreateSource("S" + std::to_string(i), tone.string()));
        ASSERT_TRUE(sources.back());
        // Looping keeps the 150 ms clips from ending by themselves before the checks below.
        sources.back()->SetLooping(true);
    }
    // The test lets go of its output before anything plays, so the sources alone have to keep the
    // device usable.
    output.reset();
    for (const auto& source : sources) {
        source->Play();
    }
    for (const auto& source : sources) {
        EXPECT_TRUE(source->IsPlaying()) << source->Name() << " lost its voice to another source";
    }
    sources[3]->Stop();
    EXPECT_FALSE(sources[3]->IsPlaying());
    EXPECT_TRUE(sources[2]->IsPlaying());
    EXPECT_TRUE(sources[4]->IsPlaying());
}

TEST_F(SdlAudioOutputTest, AClipThatCannotBeLoadedGivesNoSource) {
    std::ofstream(folder.Path() / "empty.ogg").close();
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // source tries to load it.
    std::ofstream(folder.Path() / "text.ogg") << "not a sound";
    const auto output = SdlAudioOutput::Open();
    ASSERT_TRUE(output->Audible());
    for (const char* file : {"missing.ogg", "empty.ogg", "text.ogg"}) {
        SCOPED_TRACE(file);
        // A new capture for each file, so the count of one below holds per file.
        LogCapture log;
        EXPECT_EQ(output->CreateSource("Click_Source", (folder.Path() / file).string()), nullptr);
        EXPECT_EQ(log.CountStartingWith("Sound Click_Source has no clip ("), 1u);
    }
}

TEST_F(SdlAudioOutputTest, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
    environment.Set("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    const auto output = SdlAudioOutput::Open();
    EXPECT_FALSE(output->Audible());
    EXPECT_EQ(output->CreateSource("Click_Source", tone.string()), nullptr);
    EXPECT_EQ(output->CreateSource("Dice_Source", tone.string()), nullptr);
    EXPECT_EQ(log.CountStartingWith("No audio device ("), 1u);
    // The whole log is one line, so neither of the two refused sources added a message of its own.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

// ALSA, SDL's way to a sound card, reports each step of a failed search on the terminal unless it is
// given a handler; the output gives it one, so a machine without a card hears one warning only.
TEST_F(SdlAudioOutputTest, WithoutASoundCardAlsaWritesNothingToTheTerminal) {
    environment.Set("SDL_AUDIODRIVER", "alsa").Set("ALSA_CARD", "no-such-card");
    const auto written = folder.Path() / "stderr.txt";
    // Text still buffered belongs to the real stderr and has to leave before the descriptor is
    // swapped.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, STDERR_FILENO);
    close(file);
    LogCapture log;
    const bool audible = SdlAudioOutput::Open()->Audible();
    // Flushed again before the descriptor is restored, or buffered output would reach the terminal
    // and be absent from the file checked below.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    EXPECT_FALSE(audible);
    EXPECT_EQ(log.CountStartingWith("No audio device ("), 1u) << log.Text();
    EXPECT_EQ(FileText::Read(written).find("ALSA lib"), std::string::npos) << FileText::Read(written);
}

}  // namespace
}  // namespace ludo::testing
