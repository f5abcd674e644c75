#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameManager.h"
#include "app/LobbyWebViewHost.h"
#include "platform/KeyInput.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessScreenPolicy.h"
#include "platform/headless/ScriptedKeyInput.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedPlatformServices.h"

namespace {

using ludo::testing::EngineTest;

// Stands in for the lobby's web view host, which sits on a child of the root.
class FakeWebViewHost : public ludo::Behaviour, public LobbyWebViewHost {
  public:
    bool HasWebView() const override { return webViewCreated; }
    void RunScript(const std::string& script) override { scripts.push_back(script); }

    bool webViewCreated = false;
    std::vector<std::string> scripts;
};

struct Flags {
    bool isClose = false;
    bool isBack = false;
};

// Keeps what the root's flags were when it went, after which the root itself is gone.
class ObservedRoot : public GameManager {
  public:
    explicit ObservedRoot(Flags& atDestroy) : atDestroy_(atDestroy) {}
    void OnDestroy() override {
        GameManager::OnDestroy();
        atDestroy_ = {isClose, isBack};
    }

  private:
    Flags& atDestroy_;
};

class GameManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        loop.Scenes().Register("Splash", 0, [this](ludo::Scene& scene) {
            auto& object = scene.CreateRoot("GameManager");
            root = &object.AddComponent<ObservedRoot>(atDestroy);
            host = &object.CreateChild("WebViewManager").AddComponent<FakeWebViewHost>();
        });
        loop.Scenes().Register("MainDashBoard", 1, [](ludo::Scene& scene) { scene.CreateRoot("Lobby"); });
        loop.Scenes().Register("GamePlayScene", 2, [](ludo::Scene& scene) { scene.CreateRoot("Board"); });
        loop.Scenes().LoadScene("Splash");
        Step();
    }

    void LoadAndStep(const std::string& scene) {
        loop.Scenes().LoadScene(scene);
        Step();
    }

    std::shared_ptr<ludo::ScriptedKeyInput> keys = std::make_shared<ludo::ScriptedKeyInput>();
    std::shared_ptr<ludo::HeadlessScreenPolicy> screen = std::make_shared<ludo::HeadlessScreenPolicy>();
    ludo::testing::ScopedPlatformServices services{{.keyInput = keys, .screen = screen}};
    Flags atDestroy;
    GameManager* root = nullptr;
    FakeWebViewHost* host = nullptr;
};

TEST_F(GameManagerTest, TheRootIsTheInstanceAndSetsUpTheRunWhenItStarts) {
    EXPECT_EQ(GameManager::Instance, root);
    EXPECT_EQ(loop.TargetFrameRate(), 90);
    EXPECT_EQ(screen->runInBackground, true);
    EXPECT_EQ(screen->screenNeverSleeps, true);
    EXPECT_FALSE(root->isClose);
    EXPECT_FALSE(root->isBack);
}

TEST_F(GameManagerTest, AfterAReturnToTheLobbyTheRootIsStillThereGoingBackNotClosing) {
    root->isBack = true;  // as the splash does when it hands over to the lobby
    LoadAndStep("MainDashBoard");
    LoadAndStep("GamePlayScene");
    root->isBack = false;  // "JoinTable"
    root->isBack = true;   // the game was left
    LoadAndStep("MainDashBoard");

    EXPECT_EQ(GameManager::Instance, root);
    EXPECT_EQ(loop.Scenes().Survivors().FindRoot("GameManager"), &root->Object());
    EXPECT_TRUE(root->isBack);
    EXPECT_FALSE(root->isClose);
}

TEST_F(GameManagerTest, DestroyingTheRootSetsBothFlags) {
    root->Object().Destroy();
    Step();

    EXPECT_TRUE(atDestroy.isClose);
    EXPECT_TRUE(atDestroy.isBack);
    EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(GameManagerTest, BecomingActiveClearsTheFlags) {
    root->isClose = true;
    root->isBack = true;
    root->Object().SetActive(false);
    root->Object().SetActive(true);

    EXPECT_FALSE(root->isClose);
    EXPECT_FALSE(root->isBack);
}

TEST_F(GameManagerTest, QuitApplicationMarksTheAppClosingAndEndsTheLoop) {
    root->QuitApplication();

    EXPECT_TRUE(root->isClose);
    EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(GameManagerTest, LogLinesReachTheRootOnlyWhileItIsActive) {
    ludo::Log::Exception("first", "at Splash()");
    EXPECT_EQ(root->ReadLastLog().output, "first");
    EXPECT_EQ(root->ReadLastLog().stack, "at Splash()");

    root->Object().SetActive(false);
    ludo::Log::Info("while inactive");
    EXPECT_EQ(root->ReadLastLog().output, "first");

    root->Object().SetActive(true);
    ludo::Log::Info("again");
    EXPECT_EQ(root->ReadLastLog().output, "again");
    EXPECT_EQ(root->ReadLastLog().stack, "");
}

TEST_F(GameManagerTest, LogPairsFromManyThreadsAreNeverTorn) {
    constexpr int kWriters = 4;
    constexpr int kLines = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const GameManager::LastLog last = root->ReadLastLog();
            // A line's stack trace is its text written backwards, long enough to need a heap buffer.
            if (std::string(last.output.rbegin(), last.output.rend()) != last.stack) {
                ++torn;
            }
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLines; ++i) {
                const std::string text = "writer " + std::to_string(w) + " line " + std::to_string(i) +
                                         std::string(static_cast<std::size_t>(20 + i % 40), 'a' + w);
                root->HandleLog(text, std::string(text.rbegin(), text.rend()), ludo::LogType::Log);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    done = true;
    reader.join();

    EXPECT_EQ(torn, 0);
    EXPECT_NE(root->ReadLastLog().output.find(" line 2999"), std::string::npos);
}

struct BackKeyCase {
    const char* name;
    const char* scene;  // nullptr: stay on the splash
    bool hostPresent;
    bool webViewCreated;
    bool pressed;
    bool scriptRun;
};

class BackKeyTest : public GameManagerTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, RunsOnBackPressedOnlyInTheLobbyWithAWebView) {
    const BackKeyCase& c = GetParam();
    if (c.scene != nullptr) {
        LoadAndStep(c.scene);
    }
    host->webViewCreated = c.webViewCreated;
    FakeWebViewHost* watched = host;
    if (!c.hostPresent) {
        host->Destroy();
        Step();
        watched = nullptr;
    }
    if (c.pressed) {
        keys->Press(ludo::kKeyEscape);
    }
    Step();
    keys->Release(ludo::kKeyEscape);
    Step();

    if (watched != nullptr) {
        const std::vector<std::string> expected =
            c.scriptRun ? std::vector<std::string>{"onBackPressed()"} : std::vector<std::string>{};
        EXPECT_EQ(watched->scripts, expected);
    } else {
        EXPECT_FALSE(c.scriptRun);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKeyTest,
    ::testing::Values(BackKeyCase{"InTheLobbyWithAWebView", "MainDashBoard", true, true, true, true},
                      BackKeyCase{"InTheLobbyBeforeTheWebViewExists", "MainDashBoard", true, false, true,
                                  false},
                      BackKeyCase{"InTheLobbyWithoutAHost", "MainDashBoard", false, false, true, false},
                      BackKeyCase{"InTheGame", "GamePlayScene", true, true, true, false},
                      BackKeyCase{"OnTheSplash", nullptr, true, true, true, false},
                      BackKeyCase{"NotPressed", "MainDashBoard", true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
