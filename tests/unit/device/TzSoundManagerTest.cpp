/*
 * Checks which audio source each call of TzSoundManager plays or stops, and which account settings
 * and game state hold it back. Every source field gets a headless source of the same name, whose
 * plays and stops land in one journal in the order they happen. Tests compare that journal when
 * order or repetition matters, and ask a source whether it is playing when only the end state
 * does. The sound and vibration switches are read from the GameManager's login response, so the
 * tests change them there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "device/TzSoundManager.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessVibration.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

using ludo::testing::EngineTest;
class TzSoundManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        auto& object = Root("GameManager");
        root = &object.AddComponent<GameManager>();
        sounds = &Root("SoundManager").AddComponent<TzSoundManager>();
        for (const auto& source : TzSoundManager::SourceFields()) {
            // The source takes the field's own name, which is what lets journal lines and Playing
            // refer to sources by field name.
            sounds->*source.field = audio->CreateSource(source.name, std::string(source.name) + ".ogg");
        }
        Step();
        // The manager stops its sources when it starts, and that happens in the step above.
        // Clearing afterwards leaves each test an empty journal; without it the checks for silence
        // would find those stops.
        audio->ClearJournal();
    }

    // Needs the login response to be there, so it cannot be called after a test has reset it.
    void SetSound(bool on) { root->tempLoginResponse->sound = on; }
    bool Playing(const char* name) const { return audio->Source(name)->IsPlaying(); }

    std::shared_ptr<ludo::HeadlessAudioOutput> audio = std::make_shared<ludo::HeadlessAudioOutput>();
    std::shared_ptr<ludo::HeadlessVibration> vibration = std::make_shared<ludo::HeadlessVibration>();
    // Has to stay below the two pointers it is built from, since members are initialised in
    // declaration order.
    ludo::testing::ScopedPlatformServices services{{.audio = audio, .vibration = vibration}};
    GameManager* root = nullptr;
    TzSoundManager* sounds = nullptr;
};

TEST_F(TzSoundManagerTest, TheManagerIsTheInstanceAndStopsEverythingWhenItStarts) {
    EXPECT_EQ(TzSoundManager::Instance, sounds);
    auto& late = Root("Late").AddComponent<TzSoundManager>();
    // The late manager holds this one source and its other fields are empty. The single stop in
    // the journal shows that empty fields are skipped and that the first manager does not run its
    // start again.
    late.Click_Source = sounds->Click_Source;
    Step();
    EXPECT_EQ(TzSoundManager::Instance, &late);
    EXPECT_EQ(audio->Journal().size(), 1u);
    EXPECT_EQ(audio->Journal().front(), "stop Click_Source");
}

// One row of the table below: the role names the test, the member pointer is the call to make, and
// the source is the one expected in the journal.
struct RoleCase {
    const char* role;
    void (TzSoundManager::*play)();
    const char* source;
};

class PlayByRoleTest : public TzSoundManagerTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(PlayByRoleTest, PlaysItsSourceOnlyWithSoundOn) {
    TzSoundManager& manager = *sounds;
    const auto play = GetParam().play;
    SetSound(false);
    (manager.*play)();
    EXPECT_TRUE(audio->Journal().empty());

    SetSound(true);
    (manager.*play)();
    (manager.*play)();
    // Two calls leave two plays, so a sound still playing does not swallow the next one.
    EXPECT_EQ(audio->Journal(), (std::vector<std::string>{std::string("play ") + GetParam().source,
                                                          std::string("play ") + GetParam().source}));
}

// PopUp and Message share Alert_Source, so the rows are told apart by role. The role becomes part
// of the test's name, and GoogleTest needs those names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Roles, PlayByRoleTest,
    ::testing::Values(RoleCase{"Click", &TzSoundManager::Click_Sound, "Click_Source"},
                      RoleCase{"Dice", &TzSoundManager::DiceRolled, "Dice_Source"},
                      RoleCase{"TokenJump", &TzSoundManager::Play_AS_TokenJump, "Token_Source"},
                      RoleCase{"Error", &TzSoundManager::ErrorShow_Sound, "Error_Source"},
                      RoleCase{"PopUp", &TzSoundManager::PopUpShow_Sound, "Alert_Source"},
                      RoleCase{"Message", &TzSoundManager::Message_Sound, "Alert_Source"},
                      RoleCase{"Slap", &TzSoundManager::Slap_sound, "Slap_Source"},
                      RoleCase{"Home", &TzSoundManager::HomeEffectSound, "HomeEffect_Source"},
                      RoleCase{"Hit", &TzSoundManager::HitEffectSound, "HitEffect_Source"},
                      RoleCase{"Score", &TzSoundManager::UpdateScore, "UpdateEffect_Score"}),
    [](const auto& info) { return std::string(info.param.role); });

TEST_F(TzSoundManagerTest, StartStopCallsAreIgnoredWholeWithSoundOff) {
    SetSound(true);
    sounds->Win_sound(true);
    SetSound(false);
    // With sound off even the request to stop is dropped, so a sound begun earlier plays on.
    // StopAllSound does not look at the setting and ends it.
    sounds->Win_sound(false);
    EXPECT_TRUE(Playing("Win_Source"));

    sounds->StopAllSound();
    EXPECT_FALSE(Playing("Win_Source"));
}

TEST_F(TzSoundManagerTest, StartStopCallsFollowTheirArgumentWithSoundOn) {
    SetSound(true);
    sounds->Loose_sound(true);
    sounds->SkyShoot_Sound(true);
    sounds->Spinner_sound(true);
    EXPECT_TRUE(Playing("Lose_Source") && Playing("SkyShoot_Source") && Playing("Spinner_Source"));
    sounds->Loose_sound(false);
    sounds->SkyShoot_Sound(false);
    sounds->Spinner_sound(false);
    EXPECT_FALSE(Playing("Lose_Source") || Playing("SkyShoot_Source") || Playing("Spinner_Source"));
}

TEST_F(TzSoundManagerTest, TheExtraTimerSoundPlaysOnlyOnceTheGameHasStarted) {
    SetSound(true);
    sounds->Extra_Timer_Sound();
    EXPECT_TRUE(audio->Journal().empty());

    // The sound setting was already on for the silent call above, so the started game is the one
    // thing that changes here.
    root->gameisStart = true;
    sounds->Extra_Timer_Sound();
    EXPECT_TRUE(Playing("Extra_Time_Source"));
}

TEST_F(TzSoundManagerTest, StopAllLeavesTheFireworksAndTheTickPlaying) {
    SetSound(true);
    sounds->SkyShoot_Sound(true);
    sounds->Slap_sound();
    audio->ClearJournal();
    SetSound(false);  // stopping never depends on the settings

    sounds->StopAllSound();

    // Thirteen stops in a fixed order, sent also to sources that were not playing. SkyShoot_Source
    // and Slap_Source are the two left out.
    EXPECT_EQ(audio->Journal(),
              (std::vector<std::string>{"stop Click_Source", "stop Error_Source", "stop Alert_Source",
                                        "stop Dice_Source", "stop Token_Source", "stop Win_Source",
                                        "stop Lose_Source", "stop Extra_Time_Source", "stop JoinLoop_Source",
                                        "stop HomeEffect_Source", "stop HitEffect_Source",
                                        "stop UpdateEffect_Score", "stop Spinner_Source"}));
    EXPECT_TRUE(Playing("SkyShoot_Source"));
    EXPECT_TRUE(Playing("Slap_Source"));
}

TEST_F(TzSoundManagerTest, MissingSourcesAndAMissingAccountAreSilent) {
    SetSound(true);
    sounds->Click_Source.reset();
    sounds->Click_Sound();
    // Stopping an empty source is allowed and leaves no trace, just as playing one does.
    sounds->StopSound(sounds->Click_Source);
    EXPECT_TRUE(audio->Journal().empty());

    root->tempLoginResponse->vibration = true;
    // Both switches were on until now, so the silence that follows comes from the missing account,
    // which counts as everything off.
    root->tempLoginResponse.reset();  // after "Logout"
    sounds->DiceRolled();
    sounds->Viberate();
    EXPECT_TRUE(audio->Journal().empty());
    EXPECT_TRUE(vibration->pulses.empty());
}

TEST_F(TzSoundManagerTest, EachViberateIsOnePulseOf50MillisecondsWithVibrationOn) {
    sounds->Viberate();
    EXPECT_TRUE(vibration->pulses.empty());

    root->tempLoginResponse->vibration = true;
    sounds->Viberate();
    sounds->Viberate();
    // Two calls give two separate pulses of 50 milliseconds, not one of 100. The first call, made
    // before vibration was switched on, left none.
    EXPECT_EQ(vibration->pulses, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(50))));
}

}  // namespace
