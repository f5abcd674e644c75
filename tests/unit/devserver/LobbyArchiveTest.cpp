/*
 * Checks that a lobby folder packed by the server comes out right at the client. The first test
 * packs a temporary folder with Build, hands the bytes straight to Install and reads the served
 * files back, which holds packer and unpacker to one format. The other two cover Build's failure
 * result and the page origins RestApi accepts.
 */
#include "devserver/LobbyArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "devserver/RestApi.h"
#include "startup/WebContent.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace ludo::devserver {
namespace {

using ludo::testing::FileText;

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// Build reads the folder.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The archive as the client takes it: unpacked by the client's own web content code, the pages land in
// the served folder with the server's address beside them, and a link in the lobby folder is not packed.
TEST(LobbyArchive, UnpacksIntoTheClientsServedFolderWithTheServersAddress) {
    testing::TempFolder temp;
    const fs::path lobby = temp.Path() / "lobby";
    Write(lobby / "index.html", "<html>lobby</html>");
    Write(lobby / "css" / "lobby.css", "body{}");
    Write(temp.Path() / "outside.txt", "not the lobby's");
    // The target exists, so a packer that followed links would bring its text along as linked.txt
    // and fail the last check.
    fs::create_symlink(temp.Path() / "outside.txt", lobby / "linked.txt");

    std::string error;
    const std::string archive = LobbyArchive::Build(lobby, R"({"restHost": "http://127.0.0.1:4000"})", error);
    ASSERT_FALSE(archive.empty()) << error;

    const WebContent content(temp.Path() / "data", "ludo");
    const auto unpacked = content.Install(std::span<const char>(archive.data(), archive.size()));
    ASSERT_TRUE(unpacked.ok) << unpacked.error;
    EXPECT_EQ(FileText::Read(content.ServedFolder() / "index.html"), "<html>lobby</html>");
    EXPECT_EQ(FileText::Read(content.ServedFolder() / "css" / "lobby.css"), "body{}");
    EXPECT_EQ(FileText::Read(content.ServedFolder() / "config.json"),
              R"({"restHost": "http://127.0.0.1:4000"})");
    EXPECT_FALSE(fs::exists(content.ServedFolder() / "linked.txt"));
}

TEST(LobbyArchive, AMissingFolderIsAnError) {
    testing::TempFolder temp;
    std::string error;
    // An empty string is the failure signal; the message has to name the folder that was asked
    // for.
    EXPECT_TRUE(LobbyArchive::Build(temp.Path() / "none", "{}", error).empty());
    EXPECT_NE(error.find("none"), std::string::npos) << error;
}

TEST(LobbyArchive, OnlyTheLoopbackPagesOfTheClientMayReadTheLobbysAnswers) {
    struct Case {
        const char* origin;
        bool allowed;
    };
    for (const Case& c : {Case{"http://127.0.0.1:8411", true}, Case{"http://127.0.0.1", true},
                          Case{"http://127.0.0.1:65535", true}, Case{"https://127.0.0.1:8411", false},
                          Case{"http://127.0.0.1.evil.example", false}, Case{"http://127.0.0.1:84a1", false},
                          Case{"http://127.0.0.1:", false}, Case{"http://localhost:8411", false},
                          Case{"null", false}, Case{"", false}}) {
        EXPECT_EQ(RestApi::IsLocalPageOrigin(c.origin), c.allowed) << c.origin;
    }
}

}  // namespace
}  // namespace ludo::devserver
