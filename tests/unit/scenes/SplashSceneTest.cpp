#include "scenes/SplashScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/GameManager.h"
#include "board/Alert.h"
#include "platform/DataFolder.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/ViewRenderer.h"
#include "scenes/AppRoot.h"
#include "screens/LoadingBar.h"
#include "startup/SimpleHTTPServer.h"
#include "startup/SplashScript.h"
#include "startup/VersionManager.h"
#include "startup/VersionUpdater.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FixedFonts.h"
#include "tests/support/PictureComparison.h"
#include "tests/support/TempFolder.h"

namespace ludo {
namespace {

namespace fs = std::filesystem;

const bool kFixedFonts = testing::FixedFonts::Use();

// The scene is built without being started: its start would ask a real server for the versions.
class SplashSceneTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        DataFolder::SetPath(data_.Path());
        AppRoot::Create(loop, {});
        loop.Scenes().Register("Splash", 0, BuildSplashScene);
        loop.Scenes().LoadScene("Splash", LoadSceneMode::Single, [this](Scene& scene) { scene_ = &scene; });
        loop.Scenes().ProcessPending();
        ASSERT_NE(scene_, nullptr);
        canvas_ = scene_->FindRoot("Splash");
        ASSERT_NE(canvas_, nullptr);
        updater_ = canvas_->GetComponent<VersionUpdater>();
        splash_ = canvas_->GetComponent<SplashScript>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        DataFolder::Reset();
    }

    // Pictures of the splash's states for people to look at, beside the build.
    void Picture(const std::string& name) {
        const fs::path folder = fs::path(LUDO_BINARY_DIR) / "screens";
        fs::create_directories(folder);
        std::string error;
        EXPECT_TRUE(renderer_.RenderToPng(loop, folder / (name + ".png"), 540, 960, &error)) << error;
    }

    // Compares the splash with its pictures in docs/ at the window's and the layout's size.
    void Compare(const std::string& name) {
        ASSERT_TRUE(kFixedFonts);
        const testing::PictureComparison comparison;
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            const SurfacePtr surface = renderer_.RenderSurface(loop, width, height);
            const fs::path docs = fs::path(LUDO_SOURCE_DIR) / "docs";
            const fs::path reference =
                (width == 540 ? docs : docs / "1080x1920") / ("screenshot-" + name + ".png");
            const auto result =
                comparison.Compare(surface.get(), reference, name + "-" + std::to_string(width));
            EXPECT_TRUE(result.same) << result.message;
        }
    }

    testing::TempFolder data_;
    Scene* scene_ = nullptr;
    ViewObject* canvas_ = nullptr;
    VersionUpdater* updater_ = nullptr;
    SplashScript* splash_ = nullptr;
    ViewRenderer renderer_;
};

TEST_F(SplashSceneTest, TheScriptsShareTheSplashObjectAndEveryFieldIsWired) {
    ASSERT_NE(canvas_->GetComponent<VersionManager>(), nullptr);
    ASSERT_NE(updater_, nullptr);
    ASSERT_NE(splash_, nullptr);
    EXPECT_FALSE(splash_->Enabled());
    EXPECT_TRUE(updater_->Enabled());
    const std::pair<const char*, bool> objects[] = {
        {"FirstScene_Obj", updater_->FirstScene_Obj.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj", updater_->ApkDownload_Obj.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/PopupFooter_Obj", updater_->PopupFooter_Obj.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/PopupFooter_Obj/Slider_Slide",
         updater_->Slider_Slide.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/PopupFooter_Obj/persentage_Text",
         updater_->persentage_Text.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/PopupFooter_Obj/forceUpdate_Btn",
         updater_->forceUpdate_Btn.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/Update_Btn", updater_->Update_Btn.Get() != nullptr},
        {"FirstScene_Obj/ApkDownload_Obj/message_Text", updater_->message_Text.Get() != nullptr},
        {"NextScene_Obj", updater_->NextScene_Obj.Get() != nullptr},
        {"NextScene_Obj/Panel_Obj", splash_->Panel_Obj.Get() != nullptr},
        {"NextScene_Obj/Panel_Obj/slider", splash_->slider.Get() != nullptr},
        {"NextScene_Obj/Panel_Obj/persentage_Text", splash_->persentage_Text.Get() != nullptr},
    };
    for (const auto& [path, wired] : objects) {
        EXPECT_NE(canvas_->Find(path), nullptr) << path;
        EXPECT_TRUE(wired) << path;
    }
    EXPECT_EQ(updater_->message_Text->Object().Name(), "message_Text");
    // The first screen is up; the update panel and the splash wait for the version check.
    EXPECT_TRUE(updater_->FirstScene_Obj->ActiveSelf());
    EXPECT_FALSE(updater_->ApkDownload_Obj->ActiveSelf());
    EXPECT_FALSE(updater_->NextScene_Obj->ActiveSelf());
}

TEST_F(SplashSceneTest, TheWebServerGoesWithTheRootAndSurvivesSceneChanges) {
    ASSERT_NE(SimpleHTTPServer::Instance, nullptr);
    EXPECT_EQ(SimpleHTTPServer::Instance->Object().Parent(), &GameManager::Instance->Object());
    EXPECT_EQ(GameManager::Instance->Object().GetScene(), &loop.Scenes().Survivors());
}

TEST_F(SplashSceneTest, DrawsTheFirstScreenTheUpdatePanelAndTheSplash) {
    Picture("splash-first-screen");
    updater_->ApkDownload_Obj->SetActive(true);
    updater_->message_Text->text = "Keep your app updated to enjoy the best experience.\n1.0 to 1.5 version.";
    Picture("splash-update-panel");
    updater_->Update_Btn->Object().SetActive(false);
    updater_->PopupFooter_Obj->SetActive(true);
    updater_->Slider_Slide->SetValue(64);
    updater_->persentage_Text->text = "64%";
    Picture("splash-update-downloading");
    updater_->FirstScene_Obj->SetActive(false);
    updater_->NextScene_Obj->SetActive(true);
    splash_->Panel_Obj->SetActive(true);
    splash_->slider->SetValue(42);
    splash_->persentage_Text->text = "42%";
    Picture("splash-web-content");
    GameManager::Instance->alert_Obj->SetActive(true);
    auto* alert = GameManager::Instance->alert_Obj->GetComponent<Quorvel::Tournament_Ludo::Alert>();
    alert->ShowMessage("Whoops!",
                       "No Internet Connection found. Check your connection or try again.\n"
                       "HTTP/1.1 500 Internal Server Error",
                       nullptr);
    // Frames run for the alert's opening; the updater stays off so that no version check starts.
    updater_->SetEnabled(false);
    StepFor(0.6);
    Picture("splash-whoops");
}

// A start draws its first frame's art and chooses its labels' fonts ahead, from what an earlier start's
// first frame was made of; the splash it then shows is, pixel for pixel, the one it would have drawn.
TEST_F(SplashSceneTest, TheSplashDrawnFromArtPreparedAheadIsTheSplashDrawnInItsFrame) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        ViewRenderer earlier;
        const SurfacePtr drawn = earlier.RenderSurface(loop, width, height);
        const auto art = earlier.Sprites().FirstFrameArt();
        ASSERT_GE(art.size(), 4u);
        ViewRenderer next;
        next.Sprites().Prefetch(art, earlier.Texts().FirstFrameFaces());
        const SurfacePtr ahead = next.RenderSurface(loop, width, height);
        ASSERT_TRUE(drawn && ahead);
        const int stride = cairo_image_surface_get_stride(drawn.get());
        ASSERT_EQ(stride, cairo_image_surface_get_stride(ahead.get()));
        EXPECT_EQ(
            std::memcmp(cairo_image_surface_get_data(drawn.get()), cairo_image_surface_get_data(ahead.get()),
                        static_cast<std::size_t>(stride * height)),
            0)
            << width << "x" << height;
    }
}

// The splash while it downloads the web content: the game's mark, one bar for the whole start that has
// glided to its share of the download, what it is doing and the app's version.
TEST_F(SplashSceneTest, TheSplashWhileItDownloadsTheWebContent) {
    // No version check starts: the updater stays off, as the check's answer would leave it.
    updater_->SetEnabled(false);
    updater_->FirstScene_Obj->SetActive(false);
    updater_->NextScene_Obj->SetActive(true);
    splash_->SetEnabled(true);
    // The web step is the test's to play: the download is 42% done.
    splash_->CancelInvoke();
    splash_->Panel_Obj->SetActive(true);
    splash_->slider->SetValue(42);
    splash_->persentage_Text->text = "42%";
    StepFor(1.0);
    auto* bar = canvas_->Find("SplashArt")->GetComponent<LoadingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->Shown(), 0.2 + 0.7 * 0.42, 1e-4);
    EXPECT_EQ(canvas_->Find("SplashArt/ProgressStatus")->GetComponent<TextLabel>()->text,
              "Downloading game content  42%");
    Compare("splash");
}

}  // namespace
}  // namespace ludo
