/*
 * Checks the services that GameScreenServices::ForApp binds for the running app: alerts, sounds,
 * host, overlay and preferences. Most tests call a service before its target exists and again
 * afterwards, which shows that targets are looked up at each call and that an early call is
 * neither an error nor queued. The bindings are made once per test, right after the root, so
 * everything a test adds later must be found through them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "board/Alert.h"
#include "device/TzSoundManager.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "protocol/GameScreenServices.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

using Quorvel::Tournament_Ludo::Alert;
using ::testing::Contains;
using ::testing::Not;

class GameScreenServicesTest : public ludo::testing::EngineTest {
  protected:
    // The selected host is process-wide; the next test finds it as this one did.
    void TearDown() override {
        TzConstants::HostDeatils::Host = savedHost_;
        EngineTest::TearDown();
    }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    GameScreenServices services = GameScreenServices::ForApp(nullptr);
    std::vector<bool> answers;

  private:
    // Read while the fixture is constructed, before a test body can change the host.
    std::string savedHost_ = TzConstants::HostDeatils::Host;
};

TEST_F(GameScreenServicesTest, TheAlertIsTheRootsAndIsFoundWhenItIsMadeAfterTheBinding) {
    // No alert exists yet: the call must return quietly and drop its callback.
    services.ShowMessage_WithOk("ALERT!", "nobody listens", [this](bool ok) { answers.push_back(ok); });

    Alert& alert = Alert::Build(Root("alert_Obj"));
    EXPECT_NE(alert.message_Text->text, "nobody listens") << "a call without an alert is not kept for later";
    // From here on the root leads the service to the alert; the binding itself is not renewed.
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
    // Exactly one answer: the callback of the first, unheard call was never run.
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GameScreenServicesTest, SoundGoesToTheSoundManagerAndIsSilentWithoutOne) {
    // The silent half of the test means something only if no manager is left over from elsewhere.
    ASSERT_EQ(TzSoundManager::Instance, nullptr);
    services.StopAllSound();
    services.Spinner_sound(true);
    EXPECT_EQ(TzSoundManager::Instance, nullptr) << "no manager is made on demand";

    ludo::ViewObject& soundObject = Root("TzSoundManager");
    ludo::testing::HeadlessSounds sounds{root, soundObject};
    Step();
    EXPECT_THAT(sounds.Journal(), Not(Contains("play Spinner_Source")))
        << "a call without a manager is not kept for later";
    // Empties the journal so that the entries checked below can come only from the two calls that
    // follow.
    sounds.Clear();
    services.Spinner_sound(true);
    services.StopAllSound();
    EXPECT_THAT(sounds.Journal(), Contains("play Spinner_Source"));
    // This test never started the click source, so its stop entry shows that StopAllSound reaches
    // more than the spinner.
    EXPECT_THAT(sounds.Journal(), Contains("stop Click_Source"));
}

TEST_F(GameScreenServicesTest, TheHostIsTheSelectedEnvironments) {
    // Set after the services were bound, so a host copied at binding time would fail here.
    TzConstants::HostDeatils::Host = "https://api.ludo.example:443";
    EXPECT_EQ(services.Host(), "https://api.ludo.example:443");
    EXPECT_FALSE(services.ReferashPage) << "the lobby's return is not there yet";
}

TEST_F(GameScreenServicesTest, TheOverlayIsTheRootsAndThePreferencesArePlatformsWhenThereAreAny) {
    // Runs before the test supplies a preference store, and must simply do nothing.
    services.ClearPreferences();
    auto preferences = std::make_shared<ludo::MemoryPreferenceStore>();
    ludo::testing::ScopedPlatformServices platform{{.preferences = preferences}};
    preferences->SetString("lastTable", "t-1");
    services.ClearPreferences();
    EXPECT_TRUE(preferences->values.empty());

    // A second handle to the same object, kept so that the test can tell a destroyed overlay from
    // a root that merely let go of it.
    auto overlay = Root("ScreenShot").GetHandle();
    root.Obj = overlay;
    services.DestoryScreenShot();
    Step();
    // Both handles must be empty: the root no longer refers to the overlay, and the object itself
    // is gone.
    EXPECT_FALSE(root.Obj);
    EXPECT_FALSE(overlay);
}

}  // namespace
