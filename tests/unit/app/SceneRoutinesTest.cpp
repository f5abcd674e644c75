#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/SceneControl.h"
#include "app/TzConstants.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/EventSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace {

using ::testing::ElementsAre;

class SceneRoutinesTest : public ludo::testing::EngineTest {
  protected:
    void SetUp() override {
        auto& current = Root("EventSystem");
        events = &current.AddComponent<ludo::EventSystem>();
        ear = &current.AddComponent<ludo::AudioListener>();
        loop.Scenes().Register("PaymentScene", 3, [this](ludo::Scene& scene) {
            built.push_back(scene.Name());
            scene.CreateRoot("Payment");
        });
        Step();
    }
    TzConstants::Scene::Action Record() {
        return [this](bool loaded) { answers.push_back(loaded); };
    }

    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    ludo::EventSystem* events = nullptr;
    ludo::AudioListener* ear = nullptr;
    std::vector<std::string> built;
    std::vector<bool> answers;
};

TEST_F(SceneRoutinesTest, AnAdditiveLoadReportsOnceTheSceneIsBuiltWithTheOldListenersQuiet) {
    auto& loader = Root("Loader");
    loader.SetActive(false);
    root.StartRoutine(TzConstants::Scene::LoadYourAsyncScene("PaymentScene", loader.GetHandle(), Record()));
    EXPECT_TRUE(loader.ActiveSelf());
    EXPECT_FALSE(events->Enabled());
    EXPECT_FALSE(ear->Enabled());
    EXPECT_TRUE(answers.empty());
    Steps(2);
    EXPECT_THAT(built, ElementsAre("PaymentScene"));
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_NE(loop.Scenes().GetScene("PaymentScene"), nullptr);
    EXPECT_TRUE(events->Object().ActiveSelf()) << "the current scenes stay";

    root.StartRoutine(TzConstants::Scene::UnLoadYourAsyncScene("PaymentScene"));
    Steps(2);
    EXPECT_EQ(loop.Scenes().GetScene("PaymentScene"), nullptr);
}

TEST_F(SceneRoutinesTest, ALoadThatCannotStartReportsFailureAndGivesInputAndSoundBack) {
    ludo::LogCapture log;
    root.StartRoutine(TzConstants::Scene::LoadYourAsyncScene("NoSuchScene", {}, Record()));
    root.StartRoutine(TzConstants::Scene::LoadYourScene("NoSuchScene", {}, Record()));
    EXPECT_THAT(answers, ElementsAre(false, false));
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(ear->Enabled());
    Steps(2);
    EXPECT_THAT(answers, ElementsAre(false, false));
    EXPECT_EQ(log.CountStartingWith("Scene 'NoSuchScene' cannot be loaded"), 2u);
}

TEST_F(SceneRoutinesTest, ALoadThatNeverCompletesGivesInputBackAndReportsFailureAfterItsTimeOut) {
    loop.Scenes().Register("Broken", 4, [](ludo::Scene&) { throw std::runtime_error("no art"); });
    ludo::LogCapture log;
    root.StartRoutine(TzConstants::Scene::LoadYourAsyncScene("Broken", {}, Record()));
    StepFor(TzConstants::Scene::kLoadTimeoutSeconds - 0.05);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(events->Enabled());
    StepFor(0.1);
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(ear->Enabled());
    EXPECT_EQ(log.CountStartingWith("Scene 'Broken' did not load within 10 s"), 1u);
    StepFor(1);
    EXPECT_THAT(answers, ElementsAre(false));
}

TEST_F(SceneRoutinesTest, ASingleLoadReportsWhenAskedAndReplacesTheScenes) {
    root.StartRoutine(TzConstants::Scene::LoadYourScene("PaymentScene", {}, Record()));
    EXPECT_THAT(answers, ElementsAre(true)) << "right after the load was asked for";
    EXPECT_TRUE(built.empty());
    Step();
    EXPECT_THAT(built, ElementsAre("PaymentScene"));
    EXPECT_EQ(loop.Scenes().ActiveScene().Name(), "PaymentScene");
    EXPECT_NE(GameManager::Instance, nullptr) << "the root survives";
}

TEST_F(SceneRoutinesTest, UnloadingASceneThatIsNotLoadedEndsAtOnce) {
    ludo::LogCapture log;
    auto id = root.StartRoutine(TzConstants::Scene::UnLoadYourAsyncScene("PaymentScene"));
    EXPECT_FALSE(root.IsRoutineRunning(id));
    Step();
    EXPECT_EQ(log.CountStartingWith("Scene 'PaymentScene' couldn't be unloaded"), 0u);
}

TEST_F(SceneRoutinesTest, TheLobbyStarterEnablesTheDashboardAfterAMomentAndUnloadsTheSplash) {
    loop.Scenes().Register("Splash", 0, [](ludo::Scene& scene) { scene.CreateRoot("SplashScript"); });
    loop.Scenes().LoadScene("Splash", ludo::LoadSceneMode::Additive);
    Step();
    auto& lobby = Root("SceneControl");
    auto& dashboard = lobby.AddComponent<ludo::Behaviour>();
    dashboard.SetEnabled(false);
    auto& control = lobby.AddComponent<SceneControl>();
    control.login_Register_Dashboard = ludo::MakeHandle(&dashboard);
    StepFor(0.05);
    EXPECT_FALSE(dashboard.Enabled());
    StepFor(0.1);
    EXPECT_TRUE(dashboard.Enabled());

    root.isDebug = true;
    ludo::LogCapture log;
    control.UnLoadScene();
    Step();
    EXPECT_EQ(loop.Scenes().GetScene("Splash"), nullptr);
    EXPECT_EQ(log.Count("Scene unloaded successfully."), 1u);
}

}  // namespace
