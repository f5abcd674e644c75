#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "board/Alert.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "protocol/GameScreenServices.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

using Quorvel::Tournament_Ludo::Alert;
using ::testing::Contains;

class GameScreenServicesTest : public ludo::testing::EngineTest {
  protected:
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    GameScreenServices services = GameScreenServices::ForApp(nullptr);
    std::vector<bool> answers;
};

TEST_F(GameScreenServicesTest, TheAlertIsTheRootsAndIsFoundWhenItIsMadeAfterTheBinding) {
    services.ShowMessage_WithOk("ALERT!", "nobody listens", [this](bool ok) { answers.push_back(ok); });

    Alert& alert = Alert::Build(Root("alert_Obj"));
    root.alert_Obj = ludo::MakeHandle(&alert.Object());
    alert.Object().SetActive(true);  // callers show the alert first
    services.ShowMessage_WithOk("ALERT!", "Table is not available",
                                [this](bool ok) { answers.push_back(ok); });
    Step();

    EXPECT_EQ(alert.header_Text->text, "ALERT!");
    EXPECT_EQ(alert.message_Text->text, "Table is not available");
    EXPECT_TRUE(alert.ok_btn->Object().ActiveSelf());
    EXPECT_FALSE(alert.close_btn->Object().ActiveSelf());
    alert.ok_btn->Click();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GameScreenServicesTest, SoundGoesToTheSoundManagerAndIsSilentWithoutOne) {
    services.StopAllSound();
    services.Spinner_sound(true);

    ludo::ViewObject& soundObject = Root("TzSoundManager");
    ludo::testing::HeadlessSounds sounds{root, soundObject};
    Step();
    sounds.Clear();
    services.StopAllSound();
    EXPECT_THAT(sounds.Journal(), Contains("stop Click_Source"));
}

TEST_F(GameScreenServicesTest, TheHostIsTheSelectedEnvironments) {
    TzConstants::HostDeatils::Host = "https://api.ludo.example:443";
    EXPECT_EQ(services.Host(), "https://api.ludo.example:443");
    EXPECT_FALSE(services.ReferashPage) << "the lobby's return is not there yet";
}

TEST_F(GameScreenServicesTest, TheOverlayIsTheRootsAndThePreferencesArePlatformsWhenThereAreAny) {
    services.ClearPreferences();
    auto preferences = std::make_shared<ludo::MemoryPreferenceStore>();
    ludo::testing::ScopedPlatformServices platform{{.preferences = preferences}};
    preferences->SetString("lastTable", "t-1");
    services.ClearPreferences();
    EXPECT_TRUE(preferences->values.empty());

    auto overlay = Root("ScreenShot").GetHandle();
    root.Obj = overlay;
    services.DestoryScreenShot();
    Step();
    EXPECT_FALSE(root.Obj);
    EXPECT_FALSE(overlay);
}

}  // namespace
