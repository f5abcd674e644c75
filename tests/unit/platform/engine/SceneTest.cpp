/*
 * Checks how scenes are loaded, added, unloaded and reported. SetUp registers three scenes, whose
 * builders each make one root with a component that notes its start and its destruction in a
 * shared journal. Load and unload calls are only requests: they take effect when a test steps the
 * loop, and the journal, the callbacks and the active scene are read after that. Registration has
 * to come first, since a load of an unregistered name changes nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/RunObserver.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

namespace ludo {
namespace {

using testing::EngineTest;

class Noted : public Behaviour {
  public:
    // Keeps a reference, so the journal must outlive the component's hooks.
    explicit Noted(std::vector<std::string>& journal) : journal_(journal) {}
    void Start() override { journal_.push_back(Object().Name() + " start"); }
    void OnDestroy() override { journal_.push_back(Object().Name() + " destroy"); }

  private:
    std::vector<std::string>& journal_;
};

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        // Returns a builder that owns a copy of the root's name, because the builder runs in a
        // later frame, long after SetUp has returned.
        auto build = [this](const std::string& rootName) {
            return
                [this, rootName](Scene& scene) { scene.CreateRoot(rootName).AddComponent<Noted>(journal); };
        };
        loop.Scenes().Register("Splash", 0, build("SplashRoot"));
        loop.Scenes().Register("MainDashBoard", 1, build("Lobby"));
        loop.Scenes().Register("GamePlayScene", 2, build("Board"));
    }
    std::vector<std::string> journal;
};

TEST_F(SceneTest, LoadingAloneKeepsTheSurvivorsAndDestroysTheRest) {
    std::string loadedName;
    loop.Scenes().LoadScene("Splash", LoadSceneMode::Single, [&](Scene& s) { loadedName = s.Name(); });
    EXPECT_EQ(loadedName, "") << "loads happen at the start of the next frame";
    Step();
    EXPECT_EQ(loadedName, "Splash");
    EXPECT_EQ(loop.Scenes().ActiveScene().BuildIndex(), 0);
    auto& root = loop.Scenes().ActiveScene().CreateRoot("GameManager");
    root.AddComponent<Noted>(journal);
    // The root was created in Splash and now moves to the survivors, so the next load in Single
    // mode passes it by.
    loop.Scenes().DontDestroyOnLoad(root);
    // Lets GameManager start before the next load, which fixes its place in the journal.
    Step();

    // Loads by build index; 1 was registered as MainDashBoard. With no mode given, the load
    // replaces the scenes that are there.
    loop.Scenes().LoadScene(1);
    Step();
    // There is no destroy entry for GameManager, and the old scene's root goes before the new one
    // starts. Load and Start both happen within one step.
    EXPECT_EQ(journal, (std::vector<std::string>{"SplashRoot start", "GameManager start",
                                                 "SplashRoot destroy", "Lobby start"}));
    EXPECT_EQ(loop.Scenes().ActiveScene().Name(), "MainDashBoard");
    // The same address as before: the root was moved, not built again.
    EXPECT_EQ(loop.Scenes().Survivors().FindRoot("GameManager"), &root);
    EXPECT_EQ(loop.Scenes().GetScene("Splash"), nullptr);
}

TEST_F(SceneTest, AdditiveScenesComeAndGoByName) {
    loop.Scenes().LoadScene("MainDashBoard");
    // Both requests wait for the same step and run in the order made. In the other order the
    // Single load would replace the added scene.
    loop.Scenes().LoadScene("GamePlayScene", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(loop.Scenes().ActiveScene().Name(), "MainDashBoard") << "an added scene does not become active";
    ASSERT_NE(loop.Scenes().GetScene("GamePlayScene"), nullptr);

    bool unloaded = false;
    loop.Scenes().UnloadScene("GamePlayScene", [&] { unloaded = true; });
    Step();
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(loop.Scenes().GetScene("GamePlayScene"), nullptr);
    EXPECT_EQ(journal.back(), "Board destroy");
    EXPECT_NE(loop.Scenes().GetScene("MainDashBoard"), nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedAndNothingChanges) {
    loop.Scenes().LoadScene("MainDashBoard");
    Step();
    // No scene of this name is registered. A Single load would destroy Lobby, so the missing
    // destroy entry shows that the refusal came before any unloading.
    loop.Scenes().LoadScene("PaymentScene");
    Step();
    EXPECT_EQ(loop.Scenes().ActiveScene().Name(), "MainDashBoard");
    EXPECT_EQ(journal, (std::vector<std::string>{"Lobby start"}));
}

TEST_F(SceneTest, ABuilderThatThrowsIsLoggedAndItsLoadIsNotReportedWhileTheFrameGoesOn) {
    loop.Scenes().Register("Broken", 5, [](Scene& scene) {
        // The root is made before the throw, so the builder fails with its scene half built.
        scene.CreateRoot("Half");
        throw std::runtime_error("no art");
    });
    LogCapture log;
    std::vector<std::string> loaded;
    const auto note = [&loaded](Scene& scene) { loaded.push_back(scene.Name()); };
    // Both loads are asked for before one step, the broken one first, so the second shows whether
    // the frame carried on after the exception.
    loop.Scenes().LoadScene("Broken", LoadSceneMode::Additive, note);
    loop.Scenes().LoadScene("GamePlayScene", LoadSceneMode::Additive, note);
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"GamePlayScene"}));
    EXPECT_EQ(log.Count("Building scene 'Broken' stopped by an exception: no art"), 1u);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Board start"}));
}

// Turns scene events and taps into lines of text that can be compared in order. The other hooks
// are pure noise for these tests and stay empty.
class RecordingObserver : public RunObserver {
  public:
    void OnRequest(const std::string&) override {}
    void OnMessage(const std::string&) override {}
    void OnHttp(const std::string&, const std::string&, long) override {}
    void OnScene(const std::string& event, const std::string& name) override {
        lines.push_back(event + " " + name);
    }
    void OnTap(const ViewObject& object, bool taken) override {
        lines.push_back("tap " + object.Name() + (taken ? " taken" : " refused"));
    }
    std::vector<std::string> lines;
};

TEST_F(SceneTest, AnObserverSeesTheScenesComeAndGoAndEveryTap) {
    RecordingObserver observer;
    // The current observer is global and this one lives on the stack, so it has to be unset before
    // the test returns.
    RunObserver::SetCurrent(&observer);
    loop.Scenes().LoadScene("MainDashBoard");
    Step();
    auto& button = Root("Play").AddComponent<Button>();
    button.Click();
    button.interactable = false;
    button.Click();
    loop.Scenes().LoadScene("GamePlayScene", LoadSceneMode::Additive);
    Step();
    // The unload and the Single load share one step. The added scene goes first by request, then
    // the load removes MainDashBoard, and only then is Splash reported as loaded.
    loop.Scenes().UnloadScene("GamePlayScene");
    loop.Scenes().LoadScene("Splash");
    Step();
    RunObserver::SetCurrent(nullptr);
    EXPECT_EQ(observer.lines,
              (std::vector<std::string>{"loaded MainDashBoard", "tap Play taken", "tap Play refused",
                                        "loaded GamePlayScene", "unloaded GamePlayScene",
                                        "unloaded MainDashBoard", "loaded Splash"}));
}

}  // namespace
}  // namespace ludo
