/*
 * Checks how the file server turns a method, a target and headers into a response, without opening
 * a socket. The fixture sets the root folder and port directly, Get passes a request to Process,
 * and helpers read the headers and the file behind the returned descriptor. Most tests run a table
 * of cases against files written for the purpose, covering default documents, content types, paths
 * that leave the root and the Host header. The last test calls the path resolution by itself.
 */
#include "startup/SimpleHTTPServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ludo::testing::TempFolder;

// The web lobby as unpacked: the data folder with the stored user beside the served "ludo" folder.
class SimpleHTTPServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_);
        Write(data_.Path() / "LOGGED_IN_DATA.json", "the sealed user");
        // Set by hand because InitServer is not called here; like the folder passed there by the
        // loopback tests, it ends in a slash.
        server_.rootDirectory = root_.string() + "/";
        // Must agree with the default Host value in Get, since a request naming another port is
        // answered with 403.
        server_.Port = 43117;
    }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    SimpleHTTPServer::Response Get(const std::string& target, const std::string& method = "GET",
                                   const std::string& host = "127.0.0.1:43117") const {
        ludo::HttpHeaders headers{{"Accept", "*/*"}};
        // An empty host leaves the header out altogether instead of sending it with no value.
        if (!host.empty()) {
            headers.emplace_back("Host", host);
        }
        return server_.Process(method, target, headers);
    }

    // Compares names with their exact case and returns the first match; a missing header gives
    // nullopt, which differs from one with an empty value.
    static std::optional<std::string> Header(const SimpleHTTPServer::Response& response,
                                             const std::string& name) {
        for (const auto& [key, value] : response.headers) {
            if (key == name) {
                return value;
            }
        }
        return std::nullopt;
    }

    // The body as the listener would send it: the file's bytes from its descriptor.
    static std::string Body(const SimpleHTTPServer::Response& response) {
        std::string body;
        // Responses such as 404 carry no open file and read as an empty body.
        if (!response.file) {
            return body;
        }
        char buffer[16 * 1024];
        for (;;) {
            // Reads at an explicit offset, the number of bytes collected so far, so the
            // descriptor's own position is neither used nor moved.
            const ssize_t got =
                ::pread(response.file->Descriptor(), buffer, sizeof(buffer), static_cast<off_t>(body.size()));
            if (got <= 0) {
                break;
            }
            body.append(buffer, static_cast<std::size_t>(got));
        }
        return body;
    }

    TempFolder data_;
    fs::path root_ = data_.Path() / "ludo";
    SimpleHTTPServer server_;
};

// Each file is written with its own name as content, so the body tells which of those present was
// chosen.
struct IndexCase {
    std::vector<const char*> present;
    const char* served;  // null: 404
};

TEST_F(SimpleHTTPServerTest, TheRootPathServesTheFirstDefaultDocumentThatExists) {
    // register.html goes before account.html or walletTransaction.html wherever they compete, and
    // the order in the table is not the order of preference: account.html wins although it is
    // listed second. An index.html alone is not a default document and gives 404.
    const IndexCase cases[] = {
        {{"dashboard.html", "register.html", "index.html"}, "register.html"},
        {{"walletTransaction.html", "account.html"}, "account.html"},
        {{"walletTransaction.html"}, "walletTransaction.html"},
        {{"index.html"}, nullptr},
    };
    for (const auto& c : cases) {
        // Clears out the documents of the previous case, which could otherwise be chosen again;
        // Write creates the folder anew.
        fs::remove_all(root_);
        for (const char* name : c.present) {
            Write(root_ / name, name);
        }
        const auto response = Get("/");
        if (c.served == nullptr) {
            EXPECT_EQ(response.status, 404);
            EXPECT_EQ(response.file, nullptr);
        } else {
            EXPECT_EQ(response.status, 200) << c.served;
            EXPECT_EQ(Body(response), c.served);
            EXPECT_EQ(Header(response, "Content-Type"), "text/html");
        }
    }
}

TEST_F(SimpleHTTPServerTest, ContentTypesComeFromTheExtensionWhateverItsCase) {
    // The text after the last dot decides, so "archive.tar.zip" is a zip. Extensions without a
    // mapping, such as json and svg here, and names without any extension fall back to
    // application/octet-stream.
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html"},
        {"app.JS", "application/x-javascript"},
        {"css/site.Css", "text/css"},
        {"data.json", "application/octet-stream"},
        {"logo.svg", "application/octet-stream"},
        {"LICENSE", "application/octet-stream"},
        {"img/a.jpeg", "image/jpeg"},
        {"archive.tar.zip", "application/zip"},
    };
    for (const auto& [name, type] : cases) {
        Write(root_ / name, "x");
        const auto response = Get(std::string("/") + name);
        EXPECT_EQ(response.status, 200) << name;
        EXPECT_EQ(Header(response, "Content-Type"), type) << name;
    }
    // Pins the size of the table, so adding or dropping a mapping means changing this number too.
    EXPECT_EQ(SimpleHTTPServer::mimeTypeMappings.size(), 64u);
}

TEST_F(SimpleHTTPServerTest, AnswersCarryTheLengthTheDatesAndTheOpenFile) {
    // At 40000 bytes the content takes Body three reads: 16384, 16384 and 7232. Since 16384 is not
    // a multiple of 26, a block repeated or skipped would break the run of letters.
    std::string content(40000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>('a' + i % 26);
    }
    Write(root_ / "balance.html", content);
    // Sun, 06 Nov 1994 08:49:37 GMT
    const timespec times[2] = {{784111777, 0}, {784111777, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root_ / "balance.html").c_str(), times, 0), 0);
    // Taken before the request because the Date header may be stamped in this second or the next;
    // both are accepted.
    const std::time_t before = std::time(nullptr);
    // The query must be cut off before the file is looked up, as no file has "?from=lobby" in its
    // name.
    const auto response = Get("/balance.html?from=lobby");
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(response.contentLength, content.size());
    EXPECT_EQ(Header(response, "Last-Modified"), "Sun, 06 Nov 1994 08:49:37 GMT");
    const auto date = Header(response, "Date");
    ASSERT_TRUE(date);
    EXPECT_TRUE(*date == SimpleHTTPServer::HttpDate(before) ||
                *date == SimpleHTTPServer::HttpDate(before + 1))
        << *date;
    EXPECT_EQ(Body(response), content);
    // Content-Type, Last-Modified and Date. The length is held in contentLength and is not among
    // these headers.
    EXPECT_EQ(response.headers.size(), 3u);
}

TEST_F(SimpleHTTPServerTest, HeadGetsTheHeadersWithoutABodyAndOtherMethodsAreAnsweredLikeGet) {
    Write(root_ / "index.html", "<p>hello</p>");
    const auto head = Get("/index.html", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_FALSE(head.bodyWanted);
    // "<p>hello</p>" has 12 bytes; HEAD reports the length it would have sent, and bodyWanted
    // tells the sender to leave the body out.
    EXPECT_EQ(head.contentLength, 12u);
    EXPECT_EQ(Header(head, "Content-Type"), "text/html");
    for (const char* method : {"GET", "POST", "PUT"}) {
        const auto response = Get("/index.html", method);
        EXPECT_EQ(response.status, 200) << method;
        EXPECT_TRUE(response.bodyWanted) << method;
        EXPECT_EQ(Body(response), "<p>hello</p>") << method;
    }
}

TEST_F(SimpleHTTPServerTest, NothingOutsideTheRootIsEverServed) {
    Write(root_ / "index.html", "inside");
    Write(root_ / "a b.html", "space");
    // Percent escapes are not decoded, so this folder is reached by its literal name and
    // "/%2e%2e/x.html" is a plain file inside the root.
    Write(root_ / "%2e%2e" / "x.html", "a folder really named so");
    fs::create_directories(root_ / "css");
    // Three links: a file outside, a folder outside and a file inside. The first two must be
    // refused, the last served, so it is where a link leads that counts.
    fs::create_symlink(data_.Path() / "LOGGED_IN_DATA.json", root_ / "user.json");
    fs::create_symlink(data_.Path(), root_ / "up");
    fs::create_symlink(root_ / "index.html", root_ / "same.html");
    // "/a%20b.html" is 404 although "a b.html" exists, again because escapes stay as they are.
    // Folders, with or without a final slash, and a target with no leading slash are 404 as well.
    const std::pair<const char*, int> cases[] = {
        {"/../LOGGED_IN_DATA.json", 404},
        {"/css/../../LOGGED_IN_DATA.json", 404},
        {"/%2e%2e/LOGGED_IN_DATA.json", 404},
        {"/%2E%2E/LOGGED_IN_DATA.json", 404},
        {"/..%2fLOGGED_IN_DATA.json", 404},
        {"/user.json", 404},
        {"/up/LOGGED_IN_DATA.json", 404},
        {"/..\\LOGGED_IN_DATA.json", 404},
        {"/a%20b.html", 404},
        {"/css", 404},
        {"/css/", 404},
        {"/missing.html", 404},
        {"LOGGED_IN_DATA.json", 404},
        {"http://127.0.0.1:43117/../LOGGED_IN_DATA.json", 404},
        {"/css/../index.html", 200},
        {"/./index.html", 200},
        {"/same.html", 200},
        {"/%2e%2e/x.html", 200},
    };
    for (const auto& [target, status] : cases) {
        const auto response = Get(target);
        EXPECT_EQ(response.status, status) << target;
        if (status == 200) {
            EXPECT_NE(Body(response), "the sealed user") << target;
        } else {
            // A refusal must not hand an open descriptor to the sender.
            EXPECT_EQ(response.file, nullptr) << target;
        }
    }
    // The length of 16 is needed to keep the zero byte: 11 characters, the zero and 4 more. Built
    // without it, the string would end at "/index.html", a file that exists.
    EXPECT_EQ(Get(std::string("/index.html\0.txt", 16)).status, 404);
}

TEST_F(SimpleHTTPServerTest, ARequestForAnotherHostIsForbidden) {
    Write(root_ / "index.html", "inside");
    const std::pair<const char*, int> cases[] = {
        {"127.0.0.1:43117", 200},
        {"localhost:43117", 200},
        {"LOCALHOST:43117", 200},
        {"127.0.0.1", 403},
        {"127.0.0.1:8080", 403},
        {"attacker.example:43117", 403},
        {"", 403},
        {"127.0.0.1:43117.evil", 403},
        {"127.0.0.2:43117", 403},
    };
    for (const auto& [host, status] : cases) {
        EXPECT_EQ(Get("/index.html", "GET", host).status, status) << host;
    }
}

TEST(SimpleHTTPServerPathTest, DotSegmentsAreResolvedOnTheRawPath) {
    // Surplus ".." steps stop at the root, so "/../../x" gives "/x". A final "." or ".." leaves a
    // slash, as in "/a/b/.." to "/a/"; repeated slashes shrink to one, and "%2e%2e" is an ordinary
    // name.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},         {"/a/b/../c", "/a/c"}, {"/../../x", "/x"},         {"/a/./b/.", "/a/b/"},
        {"/a/b/..", "/a/"}, {"//a///b", "/a/b"},   {"/%2e%2e/x", "/%2e%2e/x"}, {"/a/..", "/"},
    };
    for (const auto& [raw, resolved] : cases) {
        EXPECT_EQ(SimpleHTTPServer::RemoveDotSegments(raw), resolved) << raw;
    }
}

}  // namespace
