/*
 * Runs the whole start-up against a loopback HTTP server, with the engine loop stepped by the
 * test, and checks what the player sees, what lands in the data folder and which web version is
 * stored. A typical test publishes its answers with Serve and ServeZip, calls StartSplash, then
 * steps the loop until the lobby loads or the alert appears. Routes and stored preferences are set
 * before StartSplash, because that call already runs a frame. The scene callbacks record load
 * counts and times in the fixture, which the waiting helpers and the assertions read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "app/TzPreference.h"
#include "board/Alert.h"
#include "platform/DataFolder.h"
#include "platform/Sha256.h"
#include "platform/engine/SceneManager.h"
#include "platform/headless/HeadlessInstaller.h"
#include "platform/headless/MemoryPreferenceStore.h"
#include "platform/net/HttpClient.h"
#include "scenes/AppRoot.h"
#include "scenes/SplashScene.h"
#include "startup/SimpleHTTPServer.h"
#include "startup/SplashScript.h"
#include "startup/VersionManager.h"
#include "startup/VersionUpdater.h"
#include "startup/WebContent.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedPlatformServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestZip.h"

namespace ludo {
namespace {

using ludo::testing::FileText;

namespace fs = std::filesystem;
using Reply = LocalHttpServer::Reply;
using Quorvel::Tournament_Ludo::Alert;

// The version answer a test wants the server to give. The defaults describe a successful answer
// with web and package version 1.0; each setter changes one field and returns the object, so a
// test can write Versions().Web("1.0").Apk("1.5") inside the call to Serve.
struct Versions {
    std::string versionCode = "1.0";
    std::string apkVersionCode = "1.0";
    std::string zipPath = "/content/ludo.zip";
    std::string apkPath = "/content/ApkDownload.apk";
    // Stays unset unless ZipSha is called. The first-install test unpacks its archive that way, so
    // an answer without a digest does not block the download.
    std::string zipSha256;
    bool success = true;
    int errorCode = 0;

    Versions& Web(std::string v) {
        versionCode = std::move(v);
        return *this;
    }
    Versions& Apk(std::string v) {
        apkVersionCode = std::move(v);
        return *this;
    }
    Versions& ZipSha(std::string v) {
        zipSha256 = std::move(v);
        return *this;
    }
    // Serve turns a cleared path into an empty newZipUrl, rather than into the bare address of the
    // server.
    Versions& NoZipUrl() {
        zipPath.clear();
        return *this;
    }
    // Changes errorCode only; success stays true, so Code(1) gives an answer whose two status
    // fields disagree.
    Versions& Code(int code) {
        errorCode = code;
        return *this;
    }
};

// The start-up as the client runs it: the root from AppRoot, the "Splash" scene from its builder, the
// REST server on loopback, and a stand-in lobby scene that records when it was loaded.
class StartupTest : public testing::EngineTest {
  protected:
    // The data folder is pointed at the temporary one before the root is created, so nothing the
    // start-up writes reaches a real folder. DevLocal is needed because the loopback server speaks
    // plain http, which the production environment refuses.
    void SetUp() override {
        ASSERT_NE(server_.Port(), 0);
        DataFolder::SetPath(data_.Path());
        loop.Scenes().Register("Splash", 0, BuildSplashScene);
        loop.Scenes().Register("MainDashBoard", 1, [this](Scene& scene) {
            // Counted before the possible throw, so that WaitForLobby also returns for a lobby
            // that fails to build.
            ++lobbyLoads_;
            lobbyLoadedAt_ = loop.Times().gameTime;
            if (lobbyBreaks_) {
                throw std::runtime_error("the lobby's art is missing");
            }
            scene.CreateRoot("Lobby");
        });
        AppRoot::Settings settings;
        settings.environment = GameManager::Environment::DevLocal;
        settings.restHost = server_.Url("");
        AppRoot::Create(loop, settings);
    }

    // The host override and the data folder are set through static calls and would otherwise carry
    // over into the next test. They are put back after the engine's own teardown, which therefore
    // still sees the temporary folder.
    void TearDown() override {
        EngineTest::TearDown();
        TzConstants::HostDeatils::SetHostOverride("");
        DataFolder::Reset();
    }

    // Publishes the version answer, replacing an earlier one, which lets a test call it again
    // between starts. The JSON is joined by hand without escaping, so version texts must not
    // contain quotes or backslashes.
    void Serve(const Versions& v) {
        server_.Route(
            "/api/v1/versions",
            Reply::Text(200,
                        std::string(R"({"errorCode":)") + std::to_string(v.errorCode) + R"(,"success":)" +
                            (v.success ? "true" : "false") +
                            R"(,"message":"ok","responsePacket":{"versionCode":")" + v.versionCode +
                            R"(","apkVersionCode":")" + v.apkVersionCode + R"(","newApkUrl":")" +
                            (v.apkPath.empty() ? "" : server_.Url(v.apkPath)) + R"(","newZipUrl":")" +
                            (v.zipPath.empty() ? "" : server_.Url(v.zipPath)) +
                            R"(","host":"","newZipSha256":")" + v.zipSha256 + R"("}})",
                        "application/json"));
    }

    // Uses the path that Versions has as its default zipPath; the two must stay equal or the
    // start-up would ask for an archive that is not there. A later call replaces the archive,
    // which the retry tests rely on.
    void ServeZip(const std::string& archive) {
        server_.Route("/content/ludo.zip", Reply::Text(200, archive, "application/zip"));
    }

    // Builds a small valid archive. The marker tells one archive from another, and the differing
    // words "index" and "register" tell which page the local web server returned.
    static std::string Lobby(const std::string& marker) {
        return testing::TestZip()
            .Directory("ludo/")
            .File("ludo/index.html", "<p>index " + marker + "</p>")
            .File("ludo/register.html", "<p>register " + marker + "</p>")
            .Bytes();
    }

    // Loads the splash scene and runs one frame. The callback fills updater_ and splashScript_ and
    // sets the installed version while the scene is loading, so tests may use both pointers as
    // soon as this returns. A second call points them at the components of the new scene.
    void StartSplash(const std::string& installedVersion = VersionUpdater::kInstalledVersion) {
        loop.Scenes().LoadScene("Splash", LoadSceneMode::Single, [this, installedVersion](Scene& scene) {
            splashLoadedAt_ = loop.Times().gameTime;
            ViewObject* splash = scene.FindRoot("Splash");
            updater_ = splash->GetComponent<VersionUpdater>();
            splashScript_ = splash->GetComponent<SplashScript>();
            updater_->installedVersion = installedVersion;
        });
        Step();
    }

    // True once a lobby load was attempted, even one that threw; false if StepUntil gives up
    // first. Tests that load the splash repeatedly must set lobbyLoads_ back to 0, or this returns
    // on the old count.
    bool WaitForLobby() {
        return StepUntil([this] { return lobbyLoads_ > 0; });
    }

    Alert& TheAlert() { return *GameManager::Instance->alert_Obj->GetComponent<Alert>(); }
    bool AlertShown() { return GameManager::Instance->alert_Obj->ActiveSelf(); }
    // Waits for the header text as well as the active panel, so a panel that is shown but not yet
    // filled in does not count. A test expecting a second alert can clear the header to make this
    // wait for new text.
    bool WaitForAlert() {
        return StepUntil([this] { return AlertShown() && !TheAlert().header_Text->text.empty(); });
    }
    // The assertion ends only this helper, not the calling test: after a click that was not
    // accepted the test is marked as failed but runs on.
    void Tap(const Handle<Button>& button) { ASSERT_TRUE(button->Click()); }

    // Asks the start-up's own web server, not server_, for a page. The request blocks the test
    // thread and no frames run meanwhile, so that server has to answer without help from the loop.
    // Only the body is returned; the status is not checked here.
    std::string FetchServed(const std::string& path) {
        HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(SimpleHTTPServer::Instance->Port.load()) + path;
        return HttpClient::SendBlocking(request).body;
    }

    LocalHttpServer server_;
    testing::TempFolder data_;
    std::shared_ptr<HeadlessInstaller> installer_ = std::make_shared<HeadlessInstaller>();
    std::shared_ptr<MemoryPreferenceStore> preferences_ = std::make_shared<MemoryPreferenceStore>();
    // Must stay below installer_ and preferences_: members are initialised in the order they are
    // declared, and this initialiser copies both pointers. Being destroyed in reverse order, the
    // services also go before the test's own references to them.
    testing::ScopedPlatformServices services_{[this] {
        PlatformServices services;
        services.installer = installer_;
        services.preferences = preferences_;
        return services;
    }()};
    // Neither pointer owns its component. Both are null until StartSplash and must not be followed
    // once the component has been destroyed.
    VersionUpdater* updater_ = nullptr;
    SplashScript* splashScript_ = nullptr;
    int lobbyLoads_ = 0;
    bool lobbyBreaks_ = false;
    double lobbyLoadedAt_ = -1;
    double splashLoadedAt_ = -1;
};

TEST_F(StartupTest, AFirstInstallDownloadsUnpacksServesAndStoresTheVersionThenOpensTheLobby) {
    Serve(Versions().Web("1.0"));
    ServeZip(Lobby("v1"));
    StartSplash();
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(server_.RequestCount("/api/v1/versions"), 1u);
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 1u);
    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.0");
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "<p>index v1</p>");
    EXPECT_EQ(FetchServed("/"), "<p>register v1</p>");
    EXPECT_EQ(FetchServed("/index.html"), "<p>index v1</p>");
    // The minimum splash time: 3.1 s after the load, checked every 0.1 s.
    EXPECT_GE(lobbyLoadedAt_ - splashLoadedAt_, 3.1 - 1e-6);
    // With a check every 0.1 s the wait of 3.1 s can end one check late, at about 3.2 s; the rest
    // is leeway for the frame length.
    EXPECT_LT(lobbyLoadedAt_ - splashLoadedAt_, 3.25);
    EXPECT_EQ(GameManager::Instance->Guid.size(), 36u);
    EXPECT_TRUE(GameManager::Instance->isBack);
    EXPECT_FALSE(AlertShown());
    // The splash stays loaded beneath the lobby.
    EXPECT_NE(loop.Scenes().GetScene("Splash"), nullptr);
    EXPECT_EQ(splashScript_->slider->Value(), 100);
    // Runs well past the minimum splash time to show that the lobby is not loaded a second time.
    StepFor(5);
    EXPECT_EQ(lobbyLoads_, 1);
}

// The stored version equals the offered one, so no download is involved and the failing lobby is
// the only thing that can raise the alert.
TEST_F(StartupTest, ALobbyThatNeverLoadsStopsTheStartUpWithAnAlert) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.0"));
    Serve(Versions().Web("1.0"));
    lobbyBreaks_ = true;
    StartSplash();
    ASSERT_TRUE(WaitForLobby());
    // The two steps bracket the time limit: 0.1 s before it there must be no alert, 0.1 s after it
    // the alert must be there.
    StepFor(TzConstants::Scene::kLoadTimeoutSeconds - 0.1);
    EXPECT_FALSE(AlertShown());
    StepFor(0.2);
    ASSERT_TRUE(AlertShown());
    EXPECT_EQ(TheAlert().header_Text->text, "Alert");
    EXPECT_EQ(TheAlert().message_Text->text, SplashScript::kLobbyFailed);
    EXPECT_FALSE(TheAlert().close_btn->Object().ActiveSelf());
    Tap(TheAlert().ok_btn);
    StepFor(5);
    EXPECT_EQ(lobbyLoads_, 1) << "the start-up stops there";
}

TEST_F(StartupTest, TheSameVersionAgainDownloadsNothing) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.0"));
    Serve(Versions().Web("1.0"));
    // The archive is offered although it should not be fetched, so that an unwanted download would
    // succeed and show up in the request count.
    ServeZip(Lobby("v1"));
    StartSplash();
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 0u);
    EXPECT_EQ(splashScript_->persentage_Text->text, "100%");
    EXPECT_EQ(splashScript_->slider->Value(), 100);
    EXPECT_FALSE(splashScript_->Panel_Obj->ActiveSelf());
}

// old.html exists in the old folder but not in the new archive. If the unpacking merged into the
// existing folder, the file would survive on disk and still be served.
TEST_F(StartupTest, ANewerVersionReplacesTheServedFolderWhole) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.0"));
    fs::create_directories(data_.Path() / "ludo");
    std::ofstream(data_.Path() / "ludo" / "old.html") << "old";
    Serve(Versions().Web("1.1"));
    ServeZip(Lobby("v1.1"));
    StartSplash();
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 1u);
    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.1");
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "<p>index v1.1</p>");
    EXPECT_FALSE(fs::exists(data_.Path() / "ludo" / "old.html"));
    EXPECT_EQ(FetchServed("/old.html"), "");
}

TEST_F(StartupTest, AServerErrorOffersARetryAfterOneAndAHalfSecondsAndAWayOut) {
    server_.Route("/api/v1/versions", Reply::Text(500, "down"));
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
    EXPECT_EQ(TheAlert().message_Text->text,
              "No Internet Connection found. Check your connection or try again.\n"
              "HTTP/1.1 500 Internal Server Error");
    EXPECT_TRUE(TheAlert().ok_btn->Object().ActiveSelf());
    EXPECT_TRUE(TheAlert().close_btn->Object().ActiveSelf());
    Tap(TheAlert().ok_btn);
    // Stops just short of the 1.5 s delay, where the count must still be 1. The second request is
    // then waited for, rather than expected at an exact frame.
    StepFor(1.48);
    EXPECT_EQ(server_.RequestCount("/api/v1/versions"), 1u);
    ASSERT_TRUE(StepUntil([this] { return server_.RequestCount("/api/v1/versions") == 2; }));
    ASSERT_TRUE(StepUntil([this] { return AlertShown(); }));
    // One handler per button however often the check ran.
    EXPECT_EQ(updater_->Update_Btn->ListenerCount(), 1u);
    Tap(TheAlert().close_btn);
    EXPECT_TRUE(GameManager::Instance->isClose);
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(lobbyLoads_, 0);
}

// The alert belongs to the root and outlives the splash; its answers, like the update panel's buttons,
// reach the version check only while the check is there, even when something still holds its memory.
TEST_F(StartupTest, OnceTheVersionCheckIsGoneNeitherItsAlertNorItsButtonsReachIt) {
    server_.Route("/api/v1/versions", Reply::Text(500, "down"));
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    // The buttons are taken by reference now, because updater_ must not be used to reach them
    // after the check is destroyed.
    Button& update = *updater_->Update_Btn;
    Button& install = *updater_->forceUpdate_Btn;
    // Activates both buttons and their parents up to the root, so that the later clicks are
    // accepted. Otherwise a click without effect would prove nothing about the missing check.
    for (Button* button : {&update, &install}) {
        for (ViewObject* shown = &button->Object(); shown != nullptr; shown = shown->Parent()) {
            shown->SetActive(true);
        }
    }
    // Keeps the component's memory alive past Destroy. A handler that tested only whether the
    // memory still exists would take the check for present and quit the application.
    std::shared_ptr<Component> held = updater_->shared_from_this();
    updater_->Destroy();
    Step();
    Tap(TheAlert().close_btn);
    EXPECT_FALSE(loop.QuitRequested()) << "the answer came after the check had gone";
    held.reset();
    Step();
    EXPECT_EQ(update.ListenerCount(), 0u);
    EXPECT_TRUE(update.Click());
    EXPECT_TRUE(install.Click());
    // Longer than the 1.5 s retry delay, so a version request or package download set off by the
    // clicks would have been counted.
    StepFor(2);
    EXPECT_EQ(server_.RequestCount("/api/v1/versions"), 1u);
    EXPECT_EQ(server_.RequestCount("/content/ApkDownload.apk"), 0u);
}

// SetUp creates the root for local development; the environment is switched before the splash
// starts, so the first version request already falls under the production rule. The server itself
// must see no request.
TEST_F(StartupTest, InProductionAPlainHttpServerIsNeverAskedAndThePlayerIsTold) {
    GameManager::Instance->environment_Select = GameManager::Environment::Production;
    Serve(Versions().Web("1.0"));
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
    EXPECT_EQ(TheAlert().message_Text->text,
              "No Internet Connection found. Check your connection or try again.\n"
              "Only secure (https) connections are allowed: " +
                  server_.Url("/api/v1/versions"));
    EXPECT_EQ(server_.RequestCount("/api/v1/versions"), 0u);
    EXPECT_EQ(lobbyLoads_, 0);
}

TEST_F(StartupTest, AnUnreadableAnswerIsShownWithARetry) {
    // The first body is not JSON. The second is valid JSON, but its package version "1.2.3" has
    // two dots and cannot be read as a decimal number. Both have to end in the same alert.
    for (const char* body :
         {"<html>gateway</html>",
          R"({"success":true,"errorCode":0,"responsePacket":{"apkVersionCode":"1.2.3"}})"}) {
        server_.Route("/api/v1/versions", Reply::Text(200, body, "application/json"));
        StartSplash();
        ASSERT_TRUE(WaitForAlert()) << body;
        EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
        EXPECT_THAT(TheAlert().message_Text->text,
                    ::testing::StartsWith("The server's answer could not be read."));
        EXPECT_TRUE(TheAlert().close_btn->Object().ActiveSelf());
        // Hides and empties the alert, so that the next round's WaitForAlert cannot be satisfied
        // by the text of this one.
        GameManager::Instance->alert_Obj->SetActive(false);
        TheAlert().header_Text->text.clear();
    }
    EXPECT_EQ(lobbyLoads_, 0);
}

TEST_F(StartupTest, AnUpdateRequiredHoldsThePlayerUntilThePackageIsHandedToTheInstaller) {
    Serve(Versions().Web("1.0").Apk("1.5"));
    server_.Route("/content/ApkDownload.apk",
                  Reply::Text(200, std::string(50000, 'p'), "application/octet-stream"));
    // A marker value: the store must be empty by the time the update panel is shown, so values
    // unrelated to the version are cleared too.
    preferences_->SetString("kept", "value");
    StartSplash();
    ASSERT_TRUE(StepUntil([this] { return updater_->ApkDownload_Obj->ActiveSelf(); }));
    EXPECT_EQ(updater_->message_Text->text,
              "Keep your app updated to enjoy the best experience.\n1.0 to 1.5 version.");
    EXPECT_TRUE(updater_->FirstScene_Obj->ActiveSelf());
    EXPECT_TRUE(preferences_->values.empty());
    EXPECT_FALSE(updater_->PopupFooter_Obj->ActiveSelf());
    Tap(updater_->Update_Btn);
    EXPECT_TRUE(updater_->PopupFooter_Obj->ActiveSelf());
    // The update button gives way to the progress footer, so the player cannot start a second
    // download while one is running.
    EXPECT_FALSE(updater_->Update_Btn->Object().ActiveSelf());
    EXPECT_EQ(updater_->persentage_Text->text, "-");
    ASSERT_TRUE(StepUntil([this] { return !installer_->installed.empty(); }));
    EXPECT_EQ(server_.RequestCount("/content/ApkDownload.apk"), 1u);
    EXPECT_THAT(installer_->installed, ::testing::ElementsAre(VersionUpdater::PackagePath()));
    EXPECT_EQ(FileText::Read(VersionUpdater::PackagePath()), std::string(50000, 'p'));
    EXPECT_TRUE(updater_->forceUpdate_Btn->Object().ActiveSelf());
    EXPECT_EQ(updater_->Slider_Slide->Value(), 100);
    EXPECT_EQ(updater_->persentage_Text->text, "100%");
    // A player who left the installer can open it again; the start-up never goes on by itself.
    Tap(updater_->forceUpdate_Btn);
    EXPECT_EQ(installer_->installed.size(), 2u);
    StepFor(5);
    EXPECT_EQ(lobbyLoads_, 0);
    EXPECT_FALSE(updater_->NextScene_Obj->ActiveSelf());
}

// "1.10" reads as 1.1, which is less than 1.9, so it is no update; "2" is greater than 1.9 and is
// one. The web version "0.0" equals what an empty store reports, so no archive is needed on the
// way to the lobby.
TEST_F(StartupTest, PackageVersionsCompareAsDecimalNumbers) {
    struct Case {
        const char* offered;
        const char* installed;
        bool update;
    };
    for (const Case& c : {Case{"", "1.0", false}, Case{"1.10", "1.9", false}, Case{"2", "1.9", true}}) {
        Serve(Versions().Web("0.0").Apk(c.offered));
        // Loads from the previous round would end the wait below before the new splash has decided
        // anything.
        lobbyLoads_ = 0;
        StartSplash(c.installed);
        ASSERT_TRUE(StepUntil([this] { return updater_->ApkDownload_Obj->ActiveSelf() || lobbyLoads_ > 0; }))
            << c.offered;
        EXPECT_EQ(updater_->ApkDownload_Obj->ActiveSelf(), c.update) << c.offered;
    }
}

// Package version 9.0 would demand an update if the answer counted. With errorCode 1 it does not,
// although success is true, and the player reaches the lobby.
TEST_F(StartupTest, AnAnswerThatIsNotSuccessfulGoesOnWithoutUpdate) {
    Serve(Versions().Web("0.0").Apk("9.0").Code(1));
    StartSplash();
    ASSERT_TRUE(WaitForLobby());
    EXPECT_FALSE(updater_->ApkDownload_Obj->ActiveSelf());
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 0u);
}

// One way for the archive download to fail, with the alert text the player should then see.
struct BrokenDownload {
    const char* name;
    Reply reply;
    const char* text;
    // The transfer itself succeeded, so the archive stays until the next start.
    bool downloaded = false;
    // GoogleTest finds this overload through the argument's type and prints the case by name.
    friend void PrintTo(const BrokenDownload& c, std::ostream* os) { *os << c.name; }
};

// The body is 20000 bytes long and cutAfter lies below that, so the connection ends before the
// announced length has arrived.
Reply CutShort() {
    Reply reply = Reply::Text(200, std::string(20000, 'z'), "application/zip");
    reply.cutAfter = 19700;
    return reply;
}
// The body is complete but its length is not announced. The client cannot tell a whole archive
// from a cut one and is expected to report an error.
Reply Unannounced() {
    Reply reply = Reply::Text(200, std::string(20000, 'z'), "application/zip");
    reply.omitLength = true;
    return reply;
}

class StartupDownloadTest : public StartupTest, public ::testing::WithParamInterface<BrokenDownload> {};

// Each case starts from stored version 1.0 with 2.0 on offer. After the failure the stored version
// and the folder must be unchanged, and OK must be the only answer offered.
TEST_P(StartupDownloadTest, AFailedWebDownloadStoresNothingAndRetriesOnOk) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.0"));
    Serve(Versions().Web("2.0"));
    server_.Route("/content/ludo.zip", GetParam().reply);
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
    EXPECT_EQ(TheAlert().message_Text->text, GetParam().text);
    EXPECT_FALSE(TheAlert().close_btn->Object().ActiveSelf());
    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.0");
    EXPECT_EQ(fs::exists(data_.Path() / "ludo.zip"), GetParam().downloaded);
    EXPECT_FALSE(fs::exists(data_.Path() / "ludo"));
    // The good archive is put in place before OK is tapped, so the retry finds it. The expected
    // count of 2 is the failed request plus this one.
    ServeZip(Lobby("v2"));
    Tap(TheAlert().ok_btn);
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 2u);
    EXPECT_EQ(TzPreference::getHtmlVersion(), "2.0");
}

// Only the NotAZip case sets downloaded: its transfer completes and the failure comes when the
// file is opened as an archive. The names become part of the test names, so they must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartupDownloadTest,
    ::testing::Values(BrokenDownload{"CutShort", CutShort(), "Transferred a partial file"},
                      BrokenDownload{"NoLength", Unannounced(), "Network error"},
                      BrokenDownload{"NotAZip", Reply::Text(200, "<html>502</html>", "application/zip"),
                                     "Not a zip archive", true},
                      BrokenDownload{"NotFound", Reply::Text(404, "gone"), "HTTP/1.1 404 Not Found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, AnArchiveWithNothingToServeKeepsTheOldLobbyAndItsVersion) {
    ASSERT_TRUE(TzPreference::saveHtmlVersion("1.0"));
    fs::create_directories(data_.Path() / "ludo");
    std::ofstream(data_.Path() / "ludo" / "index.html") << "old lobby";
    Serve(Versions().Web("2.0"));
    // The archive is a valid zip and even has a ludo/ entry, but its only file lies elsewhere. A
    // directory entry alone must not count as content, or the old lobby would be replaced by an
    // empty folder.
    ServeZip(testing::TestZip().Directory("ludo/").File("lobby/index.html", "elsewhere").Bytes());
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
    EXPECT_EQ(TheAlert().message_Text->text, "The web content holds no file under ludo/");
    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.0");
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "old lobby");
    EXPECT_EQ(lobbyLoads_, 0);
    // The next try fetches the archive again, since its version was never stored.
    ServeZip(Lobby("v2"));
    Tap(TheAlert().ok_btn);
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(server_.RequestCount("/content/ludo.zip"), 2u);
    EXPECT_EQ(TzPreference::getHtmlVersion(), "2.0");
}

TEST_F(StartupTest, AnArchiveClaimingMoreThanTheLimitIsRefusedAtOnce) {
    Serve(Versions().Web("1.0"));
    Reply claim = Reply::Text(200, Lobby("v1"), "application/zip");
    // Leaves out the real length so that the false one below is the only one sent. The body itself
    // is tiny, so the refusal can come only from the announced size, one byte over the limit.
    claim.omitLength = true;
    claim.headers.emplace_back("Content-Length", std::to_string(WebContent::kMaxArchiveBytes + 1));
    server_.Route("/content/ludo.zip", claim);
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().message_Text->text, "Response too large");
    EXPECT_FALSE(fs::exists(data_.Path() / "ludo.zip"));
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
}

// The 200 images give the worker enough to do for the test to catch the unpacking in progress.
TEST_F(StartupTest, TheArchiveIsUnpackedOnAWorkerWhileFramesGoOn) {
    Serve(Versions().Web("1.0"));
    testing::TestZip zip;
    zip.File("ludo/index.html", "<p>index</p>");
    for (int i = 0; i < 200; ++i) {
        zip.File("ludo/img/" + std::to_string(i) + ".png",
                 std::string(4096, static_cast<char>('a' + i % 26)));
    }
    ServeZip(zip.Bytes());
    StartSplash();
    std::vector<float> progress;
    ASSERT_TRUE(StepUntil([&] {
        progress.push_back(splashScript_->Progress());
        return splashScript_->Unpacking();
    }));
    // The frame that saw the download end did not unpack: the result comes back in a later frame.
    EXPECT_FLOAT_EQ(splashScript_->Progress(), SplashScript::kDownloadShare);
    // The version is stored only after the unpacking has succeeded. Stored earlier, it would make
    // the next start skip the download of a lobby that was never completed.
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
    ASSERT_TRUE(StepUntil([&] {
        progress.push_back(splashScript_->Progress());
        return !splashScript_->Unpacking();
    }));
    EXPECT_FLOAT_EQ(splashScript_->Progress(), 1.0f);
    // Progress, sampled on each frame through both the download and the unpacking, must not move
    // backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(TzPreference::getHtmlVersion(), "1.0");
    // Image 199 is filled with 'a' + 199 % 26, that is 'a' + 17, which is 'r'.
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "img" / "199.png"), std::string(4096, 'r'));
    ASSERT_TRUE(WaitForLobby());
}

TEST_F(StartupTest, ASplashThatGoesDuringTheUnpackingLeavesAWholeLobbyOrTheOldOne) {
    fs::create_directories(data_.Path() / "ludo");
    std::ofstream(data_.Path() / "ludo" / "index.html") << "old lobby";
    Serve(Versions().Web("1.0"));
    testing::TestZip zip;
    for (int i = 0; i < 400; ++i) {
        zip.File("ludo/" + std::to_string(i) + ".html", std::string(8192, 'n'));
    }
    ServeZip(zip.File("ludo/index.html", "new lobby").Bytes());
    StartSplash();
    // Waits until the worker is busy, so that the scenes are destroyed in the middle of the
    // unpacking.
    ASSERT_TRUE(StepUntil([&] { return splashScript_->Unpacking(); }));
    loop.Scenes().DestroyAll();
    Steps(3);
    const std::string index = FileText::Read(data_.Path() / "ludo" / "index.html");
    // Either result is right, since the timing of the worker is not fixed. What must not appear is
    // a mixture: the old index with a new page beside it, or the new index without the last
    // numbered page.
    if (index == "old lobby") {
        EXPECT_FALSE(fs::exists(data_.Path() / "ludo" / "0.html"));
    } else {
        EXPECT_EQ(index, "new lobby");
        EXPECT_TRUE(fs::exists(data_.Path() / "ludo" / "399.html"));
    }
    // The splash was gone before it could store the version, even if the new files are in place.
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
}

TEST_F(StartupTest, AnArchiveWithAWrongDigestIsNotUnpacked) {
    // The digest is well formed but belongs to another text, and the archive itself is valid, so
    // only the comparison can stop the unpacking.
    Serve(Versions().Web("1.0").ZipSha(Sha256::OfText("another archive")));
    ServeZip(Lobby("v1"));
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().message_Text->text, "Download checksum mismatch");
    EXPECT_FALSE(fs::exists(data_.Path() / "ludo" / "index.html"));
    EXPECT_EQ(TzPreference::getHtmlVersion(), "0.0");
}

TEST_F(StartupTest, AnEmptyArchiveUrlIsShownWithARetry) {
    Serve(Versions().Web("1.0").NoZipUrl());
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Whoops!");
    EXPECT_EQ(TheAlert().message_Text->text, "Invalid URL");
}

TEST_F(StartupTest, AnUnreadableStoredVersionStopsTheStartUpWithAnAlert) {
    // The store accepts the text; it is the comparison with the offered version that fails. The
    // header is then "Alert" rather than the "Whoops!" of the download errors.
    ASSERT_TRUE(TzPreference::saveHtmlVersion("version one"));
    Serve(Versions().Web("1.0"));
    StartSplash();
    ASSERT_TRUE(WaitForAlert());
    EXPECT_EQ(TheAlert().header_Text->text, "Alert");
    EXPECT_EQ(TheAlert().message_Text->text, "Exception : 'version one' is not a version number");
    StepFor(5);
    EXPECT_EQ(lobbyLoads_, 0);
}

TEST_F(StartupTest, LeftoversOfAnEarlierRunAreRemovedAtTheStart) {
    for (const char* name : {"ludo.zip", "ludo.zip.7.part", "ApkDownload.apk", "ApkDownload.apk.2.part"}) {
        std::ofstream(data_.Path() / name) << "left";
    }
    // A leftover unpacking folder that is not empty, so removing it has to take its contents too.
    fs::create_directories(data_.Path() / ".unpack-ludo-1234" / "ludo");
    std::ofstream(data_.Path() / "keep.txt") << "kept";
    // With the version request failing, no download starts that could write files of the same
    // names. The folder is listed right after the first frame, so the clean-up must have happened
    // by then.
    server_.Route("/api/v1/versions", Reply::Text(500, "down"));
    StartSplash();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(data_.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // The web server's port file belongs to this run, not to the earlier one.
    EXPECT_THAT(left, ::testing::UnorderedElementsAre("keep.txt", SimpleHTTPServer::kPortFileName));
}

}  // namespace
}  // namespace ludo
