/*
 * Tests the helpers of Functions with real inputs: zip archives built in memory and unpacked into
 * temporary folders, a table of version strings, and requests to a local HTTP server. The download
 * tests share a fixture that starts a download, steps frames until its callback reports, and
 * returns the outcome. Failure tests check what is left on disk as well as the reported error,
 * because a partial file could later be taken for a good one.
 */
#include "app/Functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "app/GameManager.h"
#include "platform/Sha256.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestZip.h"

namespace ludo {
namespace {

using ludo::testing::FileText;

namespace fs = std::filesystem;
using Functions = TzCommon::Functions;
using Reply = LocalHttpServer::Reply;
using testing::TempFolder;
using testing::TestZip;

// Every regular file under `folder`, relative to it.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Links are listed as well, even dangling ones, so a link that was unpacked by mistake
        // shows up in the comparison.
        if (entry.is_regular_file() || entry.is_symlink()) {
            files.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    // Directory iteration has no fixed order, and the tests compare exact lists.
    std::sort(files.begin(), files.end());
    return files;
}

// Default limits, except that entries outside `ludo` are to be left out.
Functions::ExtractLimits UnderLudo() {
    Functions::ExtractLimits limits;
    limits.onlyUnder = "ludo";
    return limits;
}

TEST(ExtractZipFileTest, UnpacksBackslashNamesAndDirectoryEntriesIntoTheFolder) {
    TempFolder out;
    const std::string zip = TestZip()
                                .Directory("ludo/")
                                .File("ludo\\index.html", "<p>index</p>")
                                .File("ludo/css/a.css", "body{}")
                                .Bytes();
    const auto result = Functions::ExtractZipFile(zip, out.Path(), UnderLudo());
    EXPECT_TRUE(result.ok) << result.error;
    // Only the two files count; the directory entry doesn't.
    EXPECT_EQ(result.written, 2u);
    EXPECT_THAT(FilesUnder(out.Path()), ::testing::ElementsAre("ludo/css/a.css", "ludo/index.html"));
    EXPECT_EQ(FileText::Read(out.Path() / "ludo/index.html"), "<p>index</p>");
}

TEST(ExtractZipFileTest, OnlyTheSafeEntriesOfAHostileArchiveLandUnderTheServedFolder) {
    TempFolder parent;
    // The target is one level below the temporary folder, so an entry that climbs out, as "../x"
    // or "ludo/../../y" would, lands in `parent`, where the second listing finds it.
    const fs::path out = parent.Path() / "data";
    const std::string zip = TestZip()
                                .File("../x", "climbs")
                                .File("ludo/../../y", "climbs later")
                                .File("/tmp/ludo-absolute-entry-test", "absolute")
                                .File("ludo\\css\\a.css", "body{}")
                                .Symlink("ludo/passwd", "/etc/passwd")
                                .File("LOGGED_IN_DATA.json", "overwrites the user")
                                .File("ludo", "a file where the folder goes")
                                .File("ludo/./ok.html", "ok")
                                .Bytes();
    LogCapture log;
    const auto result = Functions::ExtractZipFile(zip, out, UnderLudo());
    // Skipped entries don't make the unpacking fail.
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_THAT(FilesUnder(out), ::testing::ElementsAre("ludo/css/a.css", "ludo/ok.html"));
    EXPECT_THAT(FilesUnder(parent.Path()),
                ::testing::ElementsAre("data/ludo/css/a.css", "data/ludo/ok.html"));
    EXPECT_FALSE(fs::exists("/tmp/ludo-absolute-entry-test"));
    // Eight entries less the two that land: two that climb, the absolute path, the link, the JSON
    // file outside `ludo`, and the file named `ludo` itself.
    EXPECT_EQ(result.skipped, 6u);
    EXPECT_EQ(log.CountStartingWith("Archive entry skipped"), 6u);
    EXPECT_NE(log.Text().find("Archive entry skipped (symbolic link): ludo/passwd"), std::string::npos);
}

TEST(ExtractZipFileTest, AFolderThatIsALinkOutOfTheRootIsNotWrittenThrough) {
    TempFolder out;
    TempFolder elsewhere;
    fs::create_directories(out.Path() / "ludo");
    // The link is on disk before the unpacking starts, so the entry's name alone looks harmless;
    // the folder on disk has to be checked too. Only b.html may be written, which gives the count
    // of 1 below.
    fs::create_symlink(elsewhere.Path(), out.Path() / "ludo" / "css");
    const std::string zip = TestZip().File("ludo/css/a.css", "body{}").File("ludo/b.html", "b").Bytes();
    const auto result = Functions::ExtractZipFile(zip, out.Path(), UnderLudo());
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_EQ(result.written, 1u);
}

TEST(ExtractZipFileTest, ABombEndsTheUnpackingAtTheByteCap) {
    TempFolder out;
    const std::string zip =
        TestZip().File("ludo/a.html", "first").File("ludo/bomb.bin", std::string(4 << 20, '\0')).Bytes();
    // Confirms that 4 MiB of zeros pack to under 64 KiB, so a limit on the archive's own size
    // would not catch this case.
    ASSERT_LT(zip.size(), 64u * 1024);
    auto limits = UnderLudo();
    // 1 MiB, a quarter of what the second entry unpacks to, so the cap is reached in the middle of
    // that file.
    limits.maxTotalBytes = 1 << 20;
    LogCapture log;
    const auto result = Functions::ExtractZipFile(zip, out.Path(), limits);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the archive unpacks to more bytes than allowed");
    // file_size throws for a missing file, so this also expects the cut file to be there still.
    EXPECT_LE(fs::file_size(out.Path() / "ludo/bomb.bin"), limits.maxTotalBytes);
    // Files written before the failure stay.
    EXPECT_EQ(FileText::Read(out.Path() / "ludo/a.html"), "first");
}

TEST(ExtractZipFileTest, TooManyEntriesAreRefusedBeforeAnythingIsWritten) {
    TempFolder out;
    TestZip zip;
    // Eleven entries against a limit of ten, each acceptable by itself, so the count is the only
    // reason to refuse. The empty folder shows that the ten within the limit weren't written
    // first.
    for (int i = 0; i < 11; ++i) {
        zip.File("ludo/" + std::to_string(i) + ".txt", "x");
    }
    auto limits = UnderLudo();
    limits.maxEntries = 10;
    const auto result = Functions::ExtractZipFile(zip.Bytes(), out.Path(), limits);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(FilesUnder(out.Path()).empty());
}

TEST(ExtractZipFileTest, ADamagedArchiveIsAnErrorWithTheDebugLine) {
    TempFolder out;
    ManualClock clock;
    FrameLoop loop(clock);
    // The call gets no reference to this object; a GameManager with isDebug set just has to exist
    // in the active scene while it runs.
    auto& root = loop.Scenes().ActiveScene().CreateRoot("GameManager").AddComponent<GameManager>();
    root.isDebug = true;
    LogCapture log;
    // The text opens with the signature of a zip entry, but no archive follows it.
    const auto result = Functions::ExtractZipFile(std::string("PK\x03\x04 not really"), out.Path());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(log.Count("Error: " + result.error), 1u);
}

// `order` matters only by its sign; no value means that the comparison has to refuse the pair.
struct VersionCase {
    const char* first;
    const char* second;
    std::optional<int> order;
};

// 1.10 is above 1.9 because 10 > 9, where a comparison as text would say the opposite. When the
// shared components are equal, the longer version is greater, so 1.2 is below 1.2.0. The refused
// rows have one or five components, an empty component, or a character other than a digit,
// including a sign or a trailing space.
TEST(CompareVersionTest, ComparesComponentsAsNumbersFromTheLeft) {
    const VersionCase cases[] = {
        {"1.10", "1.9", 1},
        {"1.2", "1.2.0", -1},
        {"1.2.0", "1.2", 1},
        {"2.0", "2.0", 0},
        {"1.0.0.1", "1.0.0.0", 1},
        {"0.9", "1.0", -1},
        {"1", "1.0", std::nullopt},
        {"1.0.0.0.0", "1.0", std::nullopt},
        {"1.a", "1.0", std::nullopt},
        {"1.-1", "1.0", std::nullopt},
        {"", "1.0", std::nullopt},
        {"1..2", "1.0", std::nullopt},
        {"1.0 ", "1.0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto order = Functions::CompareVersion(c.first, c.second);
        // Has to be an ASSERT: the lines below read *c.order, which is valid only if both sides
        // have a value.
        ASSERT_EQ(order.has_value(), c.order.has_value()) << c.first << " vs " << c.second;
        if (order) {
            EXPECT_EQ(*order > 0, *c.order > 0) << c.first << " vs " << c.second;
            EXPECT_EQ(*order < 0, *c.order < 0) << c.first << " vs " << c.second;
        }
    }
}

// Googletest builds a new fixture for each test, so server, folder and progress list start fresh
// every time.
class DownloadFileTest : public testing::EngineTest {
  protected:
    struct Outcome {
        bool ok = false;
        std::string text;
    };

    void SetUp() override { ASSERT_NE(server_.Port(), 0); }

    // Returns no value if the callback never reported, so callers assert on the outcome before
    // they read it.
    std::optional<Outcome> Download(const std::string& url, const std::string& sha256 = {},
                                    std::uint64_t maxBytes = Functions::kMaxDownloadBytes) {
        std::optional<Outcome> outcome;
        // The ticket has to stay alive while frames are stepped, since dropping it cancels the
        // download. It is declared after `outcome` and so destroyed first, before the variable its
        // callback writes to.
        auto ticket = Functions::DownloadFile(
            url, target_.string(), [this](float p) { progress_.push_back(p); },
            [&](bool ok, const std::string& text) {
                outcome = Outcome{ok, text};
            },
            sha256, maxBytes);
        StepUntil([&] { return outcome.has_value(); });
        return outcome;
    }

    LocalHttpServer server_;
    TempFolder folder_;
    // Built from folder_, which therefore has to be declared above it.
    fs::path target_ = folder_.Path() / "ludo.zip";
    std::vector<float> progress_;
};

TEST_F(DownloadFileTest, AWholeAnswerSucceedsWithProgressUpToAHundred) {
    Reply reply = Reply::Text(200, std::string(64 * 1024, 'z'), "application/zip");
    // The 64 KiB body goes out as four pieces with pauses between them, which leaves time for
    // progress to be reported on the way.
    reply.pieceSize = 16 * 1024;
    reply.pieceDelay = std::chrono::milliseconds(20);
    server_.Route("/ludo.zip", reply);
    const auto outcome = Download(server_.Url("/ludo.zip"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok);
    EXPECT_EQ(outcome->text, "Success");
    EXPECT_EQ(FileText::Read(target_), std::string(64 * 1024, 'z'));
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.back(), 100.0f);
    // Progress must not go backwards; repeated values are fine.
    EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
}

TEST_F(DownloadFileTest, ASecondDownloadReplacesTheEarlierFile) {
    server_.Route("/ludo.zip", Reply::Text(200, "second", "application/zip"));
    { std::ofstream(target_) << "first, and longer"; }
    const auto outcome = Download(server_.Url("/ludo.zip"));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->ok);
    // The earlier text was longer, so a file overwritten without being truncated would still show
    // its tail here.
    EXPECT_EQ(FileText::Read(target_), "second");
}

// One answer that must fail, with the exact error text. PrintTo makes googletest show the name
// instead of the bytes of the struct.
struct FailedDownload {
    const char* name;
    Reply reply;
    const char* text;
    friend void PrintTo(const FailedDownload& c, std::ostream* os) { *os << c.name; }
};

Reply Cut() {
    Reply reply = Reply::Text(200, std::string(10000, 'c'), "application/zip");
    // 9800 of the 10000 announced bytes: the length is what gives the missing 2 percent away.
    reply.cutAfter = 9800;
    return reply;
}
// The body is sent whole, but without a length the closing of the connection is the only sign of
// its end, and a cut would look the same.
Reply NoLength() {
    Reply reply = Reply::Text(200, std::string(10000, 'n'), "application/zip");
    reply.omitLength = true;
    return reply;
}
// Chunks mark where the body ends but give no total in advance; the expected failure is the same
// as without a length.
Reply Chunked() {
    Reply reply = Reply::Text(200, std::string(10000, 'n'), "application/zip");
    reply.chunked = true;
    return reply;
}

// The base is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DownloadFileFailureTest : public DownloadFileTest,
                                public ::testing::WithParamInterface<FailedDownload> {};

TEST_P(DownloadFileFailureTest, FailsAndLeavesNoFile) {
    server_.Route("/ludo.zip", GetParam().reply);
    const auto outcome = Download(server_.Url("/ludo.zip"));
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->ok);
    EXPECT_EQ(outcome->text, GetParam().text);
    EXPECT_FALSE(fs::exists(target_));
    // An empty folder is a stricter check than a missing target: it also catches a partial file
    // left under another name.
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

// A 404 reports the server's status line, while a 204 and an empty 200 count as network errors
// because they bring no bytes. The last argument turns `name` into the end of the test's name, so
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadFileFailureTest,
    ::testing::Values(FailedDownload{"CutAt98Percent", Cut(), "Transferred a partial file"},
                      FailedDownload{"NoLength", NoLength(), "Network error"},
                      FailedDownload{"Chunked", Chunked(), "Network error"},
                      FailedDownload{"NotFound", Reply::Text(404, "<html>missing</html>"),
                                     "HTTP/1.1 404 Not Found"},
                      FailedDownload{"NoContent", Reply::Text(204, ""), "Network error"},
                      FailedDownload{"EmptyBody", Reply::Text(200, ""), "Network error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadFileTest, ABodyPastTheLimitFailsWithoutFillingTheDisk) {
    constexpr std::uint64_t kLimit = 256 * 1024;
    Reply announced = Reply::Text(200, std::string(2 * kLimit, 'a'), "application/zip");
    // Twice the limit again, but with no length to refuse in advance, so the excess can only be
    // noticed by counting bytes as the pieces arrive.
    Reply unannounced = announced;
    unannounced.omitLength = true;
    unannounced.pieceSize = 16 * 1024;
    Reply claim = Reply::Text(200, std::string(1000, 'c'), "application/zip");
    // Leaves out the server's own length so that the false one below is the only one sent: 100 *
    // 1024^3 bytes claimed, 1000 delivered.
    claim.omitLength = true;
    claim.headers.emplace_back("Content-Length", "107374182400");
    const std::pair<const char*, Reply> cases[] = {
        {"announced", announced}, {"unannounced", unannounced}, {"100 GB claimed", claim}};
    for (const auto& [name, reply] : cases) {
        server_.Route("/ludo.zip", reply);
        const auto outcome = Download(server_.Url("/ludo.zip"), {}, kLimit);
        ASSERT_TRUE(outcome) << name;
        EXPECT_FALSE(outcome->ok) << name;
        // The answer without a length reports the size here, not "Network error" as in the table
        // above, because it passes the limit before its end.
        EXPECT_EQ(outcome->text, "Response too large") << name;
        EXPECT_TRUE(fs::is_empty(folder_.Path())) << name;
    }
}

TEST_F(DownloadFileTest, AFileWhoseDigestDiffersIsAFailedDownload) {
    server_.Route("/ludo.zip", Reply::Text(200, "archive", "application/zip"));
    const auto good = Download(server_.Url("/ludo.zip"), Sha256::OfText("archive"));
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->ok);
    // The good file from the first download is still at the target, so the last check shows that a
    // mismatch leaves neither the old file nor the new one.
    const auto bad = Download(server_.Url("/ludo.zip"), Sha256::OfText("another archive"));
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->ok);
    EXPECT_EQ(bad->text, "Download checksum mismatch");
    EXPECT_FALSE(fs::exists(target_));
}

TEST_F(DownloadFileTest, AnEmptyOrRelativeUrlFailsOnTheNextFrame) {
    // An empty text, a path without a scheme, and a scheme other than HTTP; each has to be
    // reported through the callback like any other failure.
    for (const char* url : {"", "ludo.zip", "ftp://127.0.0.1/ludo.zip"}) {
        const auto outcome = Download(url);
        ASSERT_TRUE(outcome) << url;
        EXPECT_FALSE(outcome->ok);
        EXPECT_EQ(outcome->text, "Invalid URL");
    }
}

TEST_F(DownloadFileTest, DroppingTheTicketCancelsTheDownloadAndReportsNothing) {
    Reply slow = Reply::Text(200, std::string(10000, 's'), "application/zip");
    // Long enough that the answer is still pending when the ticket is dropped.
    slow.delay = std::chrono::seconds(10);
    server_.Route("/ludo.zip", slow);
    bool reported = false;
    auto ticket = Functions::DownloadFile(server_.Url("/ludo.zip"), target_.string(), nullptr,
                                          [&](bool, const std::string&) { reported = true; });
    // Waits until the server has the request, so that a running download is cancelled and not one
    // that never started.
    ASSERT_TRUE(StepUntil([&] { return server_.RequestCount("/ludo.zip") == 1; }));
    ticket.reset();
    // The server has to see the connection close; a download that merely went silent would not
    // pass.
    EXPECT_TRUE(StepUntil([&] { return server_.HangUps("/ludo.zip") == 1; }));
    // Gives a late callback a few frames in which to show itself.
    Steps(5);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST(IsConnectedToInternetTest, OnlyStatusesFrom200To298Count) {
    LocalHttpServer server;
    // 298 and 299 lie on either side of the upper bound.
    for (int status : {200, 298, 299, 404, 500}) {
        server.Route("/probe" + std::to_string(status), Reply::Text(status, "pong"));
    }
    EXPECT_TRUE(Functions::IsConnectedToInternet(server.Url("/probe200")));
    EXPECT_TRUE(Functions::IsConnectedToInternet(server.Url("/probe298")));
    EXPECT_FALSE(Functions::IsConnectedToInternet(server.Url("/probe299")));
    EXPECT_FALSE(Functions::IsConnectedToInternet(server.Url("/probe404")));
    EXPECT_FALSE(Functions::IsConnectedToInternet(server.Url("/probe500")));
    // The same address passed above, so the stopped server is the only thing that can change the
    // answer.
    const std::string gone = server.Url("/probe200");
    server.Stop();
    EXPECT_FALSE(Functions::IsConnectedToInternet(gone));
}

}  // namespace
}  // namespace ludo
