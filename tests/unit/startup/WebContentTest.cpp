/*
 * Installs small zip archives, built in memory, through WebContent and checks what a data folder
 * holds afterwards. The fixture gives each test a temporary folder with an old lobby in the served
 * folder ludo and a user file beside it. The tests compare a full listing as well as file texts,
 * so a stray file shows up just like a missing one. A failed or stopped install must leave the
 * lobby that was there before.
 */
#include "startup/WebContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestZip.h"

namespace {

using ludo::testing::FileText;

namespace fs = std::filesystem;
using ludo::testing::TestZip;

// Directories are listed too, each path relative to the folder. Sorting is needed because
// directory iteration has no fixed order, while the tests compare with ElementsAre.
std::vector<std::string> Everything(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        found.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class WebContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(data_.Path() / "ludo");
        std::ofstream(data_.Path() / "ludo" / "index.html") << "old lobby";
        std::ofstream(data_.Path() / "LOGGED_IN_DATA.json") << "the sealed user";
    }

    ludo::testing::TempFolder data_;
    // Built from data_.Path(), so it must stay declared below data_.
    WebContent content_{data_.Path(), "ludo"};
};

TEST_F(WebContentTest, AHostileArchiveLandsOnlyItsSafeEntriesInTheServedFolder) {
    // Of the six entries, just the style sheet and index.html may land. The backslashes in the
    // style sheet's name have to turn into folders, and the link would expose the user file inside
    // the served folder.
    const std::string archive = TestZip()
                                    .File("../x", "climbs")
                                    .File("/tmp/ludo-web-content-absolute", "absolute")
                                    .File("ludo\\css\\a.css", "body{}")
                                    .Symlink("ludo/user.json", "../LOGGED_IN_DATA.json")
                                    .File("LOGGED_IN_DATA.json", "replaced user")
                                    .File("ludo/index.html", "new lobby")
                                    .Bytes();
    const auto result = content_.Install(archive);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_THAT(Everything(data_.Path()), ::testing::ElementsAre("LOGGED_IN_DATA.json", "ludo", "ludo/css",
                                                                 "ludo/css/a.css", "ludo/index.html"));
    EXPECT_EQ(FileText::Read(data_.Path() / "LOGGED_IN_DATA.json"), "the sealed user");
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "new lobby");
    // This path lies outside the data folder, so the listing above cannot show it.
    EXPECT_FALSE(fs::exists("/tmp/ludo-web-content-absolute"));
}

TEST_F(WebContentTest, AFailedUnpackLeavesTheServedFolderAsItWas) {
    // index.html comes first and fits the limit; the 2 MiB (2 << 20) of zeros after it exceed the
    // 1 MiB allowed. Unpacking straight into the served folder would have replaced the old lobby
    // by then.
    const std::string bomb =
        TestZip().File("ludo/index.html", "half").File("ludo/bomb.bin", std::string(2 << 20, '\0')).Bytes();
    TzCommon::Functions::ExtractLimits limits;
    limits.maxTotalBytes = 1 << 20;
    const auto result = content_.Install(bomb, limits);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(Everything(data_.Path()),
                ::testing::ElementsAre("LOGGED_IN_DATA.json", "ludo", "ludo/index.html"));
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "old lobby");
}

TEST_F(WebContentTest, AFirstInstallCreatesTheServedFolder) {
    fs::remove_all(data_.Path() / "ludo");
    const auto result = content_.Install(TestZip().File("ludo/register.html", "register").Bytes());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "register.html"), "register");
    EXPECT_THAT(Everything(data_.Path()),
                ::testing::ElementsAre("LOGGED_IN_DATA.json", "ludo", "ludo/register.html"));
}

TEST_F(WebContentTest, AnArchiveThatYieldsNoServedFileFailsAndKeepsTheOldLobby) {
    // An index.html at the top of the archive does not count, since it is not under ludo/.
    const std::pair<const char*, std::string> cases[] = {
        {"no entry at all", TestZip().Bytes()},
        {"only the folder", TestZip().Directory("ludo/").Directory("ludo/css/").Bytes()},
        {"files elsewhere", TestZip().File("other/index.html", "x").File("index.html", "y").Bytes()},
    };
    for (const auto& [name, archive] : cases) {
        const auto result = content_.Install(archive);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.error, "The web content holds no file under ludo/") << name;
        EXPECT_THAT(Everything(data_.Path()),
                    ::testing::ElementsAre("LOGGED_IN_DATA.json", "ludo", "ludo/index.html"))
            << name;
        EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "old lobby") << name;
    }
}

TEST_F(WebContentTest, AnArchiveFileIsUnpackedFromTheFileAndAStopLeavesTheOldLobby) {
    const fs::path zip = content_.ZipPath();
    // The temporary stream closes at the end of the statement, so the archive is complete on disk
    // before InstallFrom opens it.
    std::ofstream(zip, std::ios::binary)
        << TestZip().File("ludo/index.html", "new lobby").File("ludo/app.js", "run()").Bytes();
    auto result = content_.InstallFrom(zip, {});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.written, 2u);
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "new lobby");

    std::ofstream(zip, std::ios::binary) << TestZip().File("ludo/index.html", "newer lobby").Bytes();
    std::stop_source stop;
    // Requested before the install begins, so the result does not depend on timing.
    stop.request_stop();
    TzCommon::Functions::ExtractLimits limits;
    limits.stop = stop.get_token();
    result = content_.InstallFrom(zip, limits);
    EXPECT_FALSE(result.ok);
    // The lobby to keep is now the one from the first InstallFrom, not the one from SetUp.
    EXPECT_EQ(FileText::Read(data_.Path() / "ludo" / "index.html"), "new lobby");

    result = content_.InstallFrom(data_.Path() / "missing.zip", {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "No such file");
}

}  // namespace
