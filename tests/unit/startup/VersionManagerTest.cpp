/*
 * Checks the rules behind the start-up one at a time, without running the whole splash: how the
 * version answer and version texts are read, how progress is worded, which addresses may be
 * fetched and what happens when a package is handed to the installer. The parsing and rounding
 * tests need no engine. The other two build their components on the StartupScriptTest fixture,
 * which also puts back the host override they may change.
 */
#include "startup/VersionManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "app/TzConstants.h"
#include "platform/DataFolder.h"
#include "platform/headless/HeadlessInstaller.h"
#include "startup/VersionUpdater.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedPlatformServices.h"
#include "tests/support/TempFolder.h"

namespace ludo {
namespace {

// An empty object must still give a usable packet with versions "0.0", and errorCode -1 with
// success false, so that a missing field cannot pass for a good answer.
TEST(VersionManagerTest, ReadsTheVersionAnswerWithItsDefaults) {
    const auto empty = TzCommon::Functions::ToObj_FromJson<VersionManager::Root>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->errorCode, -1);
    EXPECT_FALSE(empty->success);
    ASSERT_TRUE(empty->responsePacket);
    EXPECT_EQ(empty->responsePacket->versionCode, "0.0");
    EXPECT_EQ(empty->responsePacket->apkVersionCode, "0.0");

    // The unknown field "extra" must be ignored, and newApkSha256, which is left out, keeps its
    // default.
    const auto full = TzCommon::Functions::ToObj_FromJson<VersionManager::Root>(
        R"({"errorCode":0,"success":true,"message":"done","extra":1,"responsePacket":{"versionCode":"1.7",)"
        R"("apkVersionCode":"1.2","newApkUrl":"https://a/p.apk","newZipUrl":"https://a/w.zip","host":"h",)"
        R"("newZipSha256":"ab12"}})");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->success);
    EXPECT_EQ(full->errorCode, 0);
    EXPECT_EQ(full->responsePacket->versionCode, "1.7");
    EXPECT_EQ(full->responsePacket->newZipUrl, "https://a/w.zip");
    EXPECT_EQ(full->responsePacket->newZipSha256, "ab12");
    EXPECT_EQ(full->responsePacket->newApkSha256, "");
}

// "1.10" becomes 1.1 and so sorts below "1.9", unlike a comparison by dotted parts.
TEST(VersionManagerTest, VersionTextsAreReadAsDecimalNumbers) {
    EXPECT_EQ(VersionManager::ReadSingle("1.10"), 1.1f);
    EXPECT_LT(*VersionManager::ReadSingle("1.10"), *VersionManager::ReadSingle("1.9"));
    EXPECT_EQ(VersionManager::ReadDouble(" 2 "), 2.0);
    // The whole text has to be a finite number: "1.0a" fails for its trailing letter, and "nan"
    // and "inf" fail although common parsing functions accept them.
    for (const char* bad : {"", "1.2.3", "one", "1.0a", "nan", "inf"}) {
        EXPECT_FALSE(VersionManager::ReadDouble(bad).has_value()) << bad;
    }
}

// Here "1.0.1" is a valid version, which the decimal readers would reject. An equal or older
// version is no update, and neither is a text that is not a version.
TEST(VersionManagerTest, ApkUpdateComparesDottedVersions) {
    VersionManager manager;
    EXPECT_TRUE(manager.ApkUpdate("1.0.1"));
    EXPECT_TRUE(manager.ApkUpdate("1.10"));
    EXPECT_FALSE(manager.ApkUpdate("1.0"));
    EXPECT_FALSE(manager.ApkUpdate("0.9"));
    EXPECT_FALSE(manager.ApkUpdate("latest"));
}

// Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4; other values go to the nearest
// whole number, as 97.6 does to 98.
TEST(VersionUpdaterTest, ProgressTextRoundsHalvesToEven) {
    EXPECT_EQ(VersionUpdater::PercentText(0), "0%");
    EXPECT_EQ(VersionUpdater::PercentText(2.5f), "2%");
    EXPECT_EQ(VersionUpdater::PercentText(3.5f), "4%");
    EXPECT_EQ(VersionUpdater::PercentText(97.6f), "98%");
    EXPECT_EQ(VersionUpdater::PercentText(100), "100%");
}

class StartupScriptTest : public testing::EngineTest {
  protected:
    void TearDown() override {
        TzConstants::HostDeatils::SetHostOverride("");
        EngineTest::TearDown();
    }
};

TEST_F(StartupScriptTest, OutsideTheDevelopmentEnvironmentsOnlyHttpsIsFetched) {
    auto& root = Root("GameManager").AddComponent<GameManager>();
    // A freshly added manager starts in the strictest environment, so plain http has to be enabled
    // by an explicit choice.
    EXPECT_EQ(root.environment_Select, GameManager::Environment::Production);
    struct Case {
        GameManager::Environment environment;
        const char* overrideHost;
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {GameManager::Environment::Production, "", "https://cdn.example/ludo.zip", true},
        {GameManager::Environment::Production, "", "http://cdn.example/ludo.zip", false},
        {GameManager::Environment::Staging, "", "http://cdn.example/ludo.zip", false},
        // A REST host given on the command line is no way around the rule.
        {GameManager::Environment::Production, "http://127.0.0.1:8411", "http://127.0.0.1:8411/ludo.zip",
         false},
        {GameManager::Environment::Production, "http://127.0.0.1:8411", "http://cdn.example/ludo.zip", false},
        {GameManager::Environment::DevLocal, "", "http://192.168.1.20:8411/ludo.zip", true},
        {GameManager::Environment::DevLive, "", "http://dev.example:8411/ludo.zip", true},
    };
    // RefuseUrl returns the reason for a refusal, so an empty text means the address may be
    // fetched. Environment and override are both set in each round, so no case inherits them from
    // the one before.
    for (const Case& c : cases) {
        root.environment_Select = c.environment;
        TzConstants::HostDeatils::SetHostOverride(c.overrideHost);
        EXPECT_EQ(TzConstants::HostDeatils::RefuseUrl(c.url).empty(), c.allowed)
            << c.url << " override " << c.overrideHost;
    }
}

TEST_F(StartupScriptTest, InstallingAMissingPackageWritesItsLineAndOpensNothing) {
    testing::TempFolder data;
    DataFolder::SetPath(data.Path());
    auto installer = std::make_shared<HeadlessInstaller>();
    PlatformServices services;
    services.installer = installer;
    testing::ScopedPlatformServices scoped(services);
    LogCapture log;
    // Not stepped: the updater's start would ask a real server for the versions.
    auto& updater = Root("Splash").AddComponent<VersionUpdater>();
    EXPECT_FALSE(updater.InstallApp(VersionUpdater::PackagePath()));
    EXPECT_EQ(log.Count("APK file not found at path: " + VersionUpdater::PackagePath()), 1u);
    EXPECT_TRUE(installer->installed.empty());
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // InstallApp looks for it.
    std::ofstream(VersionUpdater::PackagePath()) << "package";
    EXPECT_TRUE(updater.InstallApp(VersionUpdater::PackagePath()));
    // Makes the installer turn the package down. InstallApp must pass that on as false, yet the
    // attempt is still recorded: the expected 2 is one accepted and one refused, with nothing from
    // the missing file.
    installer->answer = false;
    EXPECT_FALSE(updater.InstallApp(VersionUpdater::PackagePath()));
    EXPECT_EQ(installer->installed.size(), 2u);
    DataFolder::Reset();
}

}  // namespace
}  // namespace ludo
