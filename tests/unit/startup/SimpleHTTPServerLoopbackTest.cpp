/*
 * Runs the file server on a real loopback port and talks to it both through the HTTP client and
 * through raw sockets, where the exact bytes and the moment of closing matter. Each test gets a
 * temporary data folder with a private file beside the served folder, and a server started on it.
 * The server reads its time from a value the tests advance by hand, so deadlines and cache ages
 * pass without waiting. The raw helpers read until the server closes, which is why their requests
 * ask for the connection to be closed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/net/HttpClient.h"
#include "startup/SimpleHTTPServer.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ludo::testing::FileText;

// Returns a connected descriptor that the caller must close, or -1 when nothing accepts the
// connection; in that case the socket is already closed here.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address have to be in network byte order, hence htons and htonl.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    // Ten seconds of real time, independent of the server's test clock. A server that stays silent
    // makes recv fail instead of hanging the test run.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    return fd;
}

// Sends `request` byte for byte, as no URL-normalising client would, and reads the answer to the end.
std::string Exchange(int port, const std::string& request) {
    // A refused connection yields an empty answer, which StatusOf turns into 0, so a dead server
    // shows up as a wrong status.
    const int fd = Connect(port);
    if (fd < 0) {
        return {};
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        // Zero is the orderly end and a negative value an error or the time-out; both end the loop
        // with whatever arrived so far.
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return answer;
}

// The target goes into the request line untouched, so "/../" reaches the server as written.
// "Connection: close" makes the server end the stream; otherwise Exchange would sit out its
// receive time-out.
std::string Raw(int port, const std::string& method, const std::string& target, const std::string& host) {
    return Exchange(port,
                    method + " " + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
}

// In "HTTP/1.1 200 OK" the status starts after the nine characters "HTTP/1.1 " and has three
// digits. Anything of 12 characters or fewer, including no answer, gives 0, which no test takes
// for a real status.
int StatusOf(const std::string& answer) {
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
}

class SimpleHTTPServerLoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lies next to the served folder, not in it; the text is the marker that must not turn up
        // in an answer.
        Write(data_.Path() / "LOGGED_IN_DATA.json", "the sealed user");
        Write(root_ / "register.html", "<p>register</p>");
        Write(root_ / "js" / "app.JS", "let x = 1;");
        Write(root_ / "big.bin", std::string(200 * 1024, 'b'));
        // The link itself is inside the served folder but its target is outside, so the path alone
        // looks harmless.
        fs::create_symlink(data_.Path() / "LOGGED_IN_DATA.json", root_ / "user.json");
        // Set before the server starts, so that it has the test's clock from its first connection
        // on.
        server_.clock = [this] { return now_.load(); };
        ASSERT_TRUE(server_.InitServer(root_.string() + "/"));
        // A copy, because tests stop and restart the server and then compare its new port with
        // this one.
        port_ = server_.Port;
        ASSERT_GT(port_, 0);
    }

    // Creates missing parent folders and replaces existing content. The temporary stream is
    // destroyed at the end of its statement, so the text is written out before the helper returns.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + Host() + path; }

    ludo::testing::TempFolder data_;
    // Initialised from data_, which therefore has to be declared before it.
    fs::path root_ = data_.Path() / "ludo";
    // The server's clock: its time-outs and the freshness of the files it keeps move only when a test
    // says so.
    std::atomic<double> now_{1000};
    // Declared after the folder and the clock value so that it is destroyed before them; its clock
    // function reads now_ through the fixture.
    SimpleHTTPServer server_;
    int port_ = 0;
};

// Whether the server has closed `fd`: the next read sees the end (or a reset) within the socket's
// receive time-out.
bool ClosedByServer(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        // Bytes already on their way are read and dropped, since what counts is whether the stream
        // ends after them.
        if (got > 0) {
            continue;
        }
        // A receive time-out also returns a negative value, but with another errno, and so counts
        // as still open.
        return got == 0 || errno == ECONNRESET;
    }
}

TEST_F(SimpleHTTPServerLoopbackTest, ListensOnTheLoopbackAddressOnly) {
    // Linux lists its IPv4 TCP sockets here, with address and port in hexadecimal.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[16];
    // Port 43117, for example, becomes ":A86D ". The trailing space, also added to the field when
    // comparing, makes the port match at the very end.
    std::snprintf(wanted, sizeof(wanted), ":%04X ", port_);
    int listening = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && (local + " ").ends_with(wanted)) {
            ++listening;
            EXPECT_EQ(local.substr(0, 8), "0100007F") << local;
        }
    }
    EXPECT_EQ(listening, 1);
}

TEST_F(SimpleHTTPServerLoopbackTest, ServesFilesWithTheirTypesLengthsAndDates) {
    ludo::HttpRequest request;
    // The bare root path is answered with register.html, whose text "<p>register</p>" is 15 bytes
    // long.
    request.url = Url("/");
    const auto index = ludo::HttpClient::SendBlocking(request);
    ASSERT_TRUE(index.Ok()) << index.error;
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.body, "<p>register</p>");
    EXPECT_EQ(index.Header("Content-Type"), "text/html");
    EXPECT_EQ(index.Header("Content-Length"), "15");
    ASSERT_TRUE(index.Header("Date"));
    EXPECT_TRUE(index.Header("Date")->ends_with(" GMT"));
    ASSERT_TRUE(index.Header("Last-Modified"));
    EXPECT_TRUE(index.Header("Last-Modified")->ends_with(" GMT"));

    request.url = Url("/js/app.JS");
    const auto script = ludo::HttpClient::SendBlocking(request);
    EXPECT_EQ(script.Header("Content-Type"), "application/x-javascript");
    EXPECT_EQ(script.body, "let x = 1;");

    request.url = Url("/big.bin");
    const auto big = ludo::HttpClient::SendBlocking(request);
    EXPECT_EQ(big.body.size(), 200u * 1024);
    EXPECT_EQ(big.Header("Content-Type"), "application/octet-stream");

    // Sent raw to see everything that comes back: the length is still 15, yet the answer stops at
    // the blank line after the headers.
    const std::string head = Raw(port_, "HEAD", "/register.html", Host());
    EXPECT_EQ(StatusOf(head), 200);
    EXPECT_NE(head.find("Content-Length: 15\r\n"), std::string::npos) << head;
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
}

TEST_F(SimpleHTTPServerLoopbackTest, EscapesLinksAndForeignHostsGetNothing) {
    // Dot segments, percent-encoded dots and a link leading outside all get the same 404 as a file
    // that does not exist. The last target also goes up a level but stays within the root, so it
    // is served.
    const std::pair<const char*, int> targets[] = {
        {"/../LOGGED_IN_DATA.json", 404},
        {"/%2e%2e/LOGGED_IN_DATA.json", 404},
        {"/js/../../LOGGED_IN_DATA.json", 404},
        {"/user.json", 404},
        {"/missing.html", 404},
        {"/js/../register.html", 200},
    };
    for (const auto& [target, status] : targets) {
        const std::string answer = Raw(port_, "GET", target, Host());
        EXPECT_EQ(StatusOf(answer), status) << target;
        // The status alone would not reveal file content sent along with an error, so the text is
        // searched too.
        EXPECT_EQ(answer.find("the sealed user"), std::string::npos) << target;
    }
    // A foreign host name is refused even with the right port, and so is an HTTP/1.0 request that
    // has no Host header at all.
    EXPECT_EQ(StatusOf(Raw(port_, "GET", "/register.html", "rebound.example:" + std::to_string(port_))), 403);
    EXPECT_EQ(StatusOf(Exchange(port_, "GET /register.html HTTP/1.0\r\n\r\n")), 403);
}

TEST_F(SimpleHTTPServerLoopbackTest, IdleKeepAliveConnectionsDoNotHoldUpOtherRequests) {
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        const int fd = Connect(port_);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    // Half of them have had an answer and stay open; the others never said anything.
    for (std::size_t i = 0; i < idle.size(); i += 2) {
        // Without "Connection: close" the connection stays open after its answer. One read is
        // enough to know that the answer has come.
        const std::string request = "GET /register.html HTTP/1.1\r\nHost: " + Host() + "\r\n\r\n";
        ::send(idle[i], request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        EXPECT_GT(::recv(idle[i], buffer, sizeof(buffer), 0), 0);
    }
    for (int round = 0; round < 20; ++round) {
        ludo::HttpRequest request;
        request.url = Url("/big.bin");
        // Real seconds: a request stuck behind the 40 idle connections would fail here instead of
        // passing slowly.
        request.timeout = std::chrono::seconds(5);
        const auto answer = ludo::HttpClient::SendBlocking(request);
        ASSERT_TRUE(answer.Ok()) << answer.error;
        EXPECT_EQ(answer.body.size(), 200u * 1024);
    }
    for (int fd : idle) {
        ::close(fd);
    }
}

TEST_F(SimpleHTTPServerLoopbackTest, AHeadTrickledLineByLineIsCutAtItsDeadlineWhileOthersAreServed) {
    const int slow = Connect(port_);
    ASSERT_GE(slow, 0);
    // The blank line that ends a head is missing, so the server keeps waiting for more of this
    // request.
    const std::string start = "GET /register.html HTTP/1.1\r\nHost: " + Host() + "\r\n";
    ::send(slow, start.data(), start.size(), MSG_NOSIGNAL);
    // A line every 5 s keeps a connection busy for ever where only silence counts; here the head as a
    // whole has 10 s.
    for (int line = 0; line < 5; ++line) {
        // Five rounds move the clock by 25 s in all, and the 10 s limit is passed in the third,
        // while every gap between two lines is just 5 s.
        now_ = now_ + 5;
        const std::string more = "X-Line-" + std::to_string(line) + ": more\r\n";
        ::send(slow, more.data(), more.size(), MSG_NOSIGNAL);
        // A complete request in every round shows that the slow connection holds up nobody else,
        // before or after it is cut.
        EXPECT_EQ(StatusOf(Raw(port_, "GET", "/register.html", Host())), 200) << line;
    }
    EXPECT_TRUE(ClosedByServer(slow));
    ::close(slow);
}

TEST_F(SimpleHTTPServerLoopbackTest, ElevenHundredIdleConnectionsCannotKeepARequestOut) {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // The client ends alone need 1100 descriptors, more than a common soft limit of 1024. The
    // limit is raised when the hard limit permits and is never lowered.
    if (files.rlim_cur < 2048 && files.rlim_max >= 2048) {
        files.rlim_cur = 2048;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    std::vector<int> idle;
    for (int i = 0; i < 1100; ++i) {
        const int fd = Connect(port_);
        ASSERT_GE(fd, 0) << i;
        idle.push_back(fd);
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(StatusOf(Raw(port_, "GET", "/register.html", Host())), 200) << round;
    }
    // The ones that waited longest made room; the newest are still open.
    EXPECT_TRUE(ClosedByServer(idle.front()));
    // The newest connection sends its first request now, and an answer proves that it was not
    // among those closed.
    const std::string request =
        "GET /register.html HTTP/1.1\r\nHost: " + Host() + "\r\nConnection: close\r\n\r\n";
    ::send(idle.back(), request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    const ssize_t got = ::recv(idle.back(), buffer, sizeof(buffer), 0);
    // StatusOf needs more than 12 characters to find a status.
    ASSERT_GT(got, 12);
    EXPECT_EQ(StatusOf(std::string(buffer, static_cast<std::size_t>(got))), 200);
    for (int fd : idle) {
        ::close(fd);
    }
}

TEST_F(SimpleHTTPServerLoopbackTest, KeepAliveRequestsMayComeTogetherAndAreAnsweredInOrder) {
    const int fd = Connect(port_);
    ASSERT_GE(fd, 0);
    // Both requests leave in one send, so the server must keep the bytes that follow the first
    // head. The second asks for closing, which ends the read loop below.
    const std::string two = "GET /register.html HTTP/1.1\r\nHost: " + Host() +
                            "\r\n\r\nGET /js/app.JS HTTP/1.1\r\nHost: " + Host() +
                            "\r\nConnection: close\r\n\r\n";
    ::send(fd, two.data(), two.size(), MSG_NOSIGNAL);
    std::string answers;
    char buffer[4096];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) {
        answers.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // The search starts at 1 to pass over the first status line at position 0.
    const auto second = answers.find("HTTP/1.1 200 OK", 1);
    ASSERT_NE(second, std::string::npos) << answers;
    // The first body ends exactly where the second answer begins, which shows both the order and
    // that nothing lies between them.
    EXPECT_TRUE(answers.substr(0, second).ends_with("<p>register</p>"));
    EXPECT_TRUE(answers.ends_with("let x = 1;"));
    EXPECT_NE(answers.find("Connection: close\r\n", second), std::string::npos);
}

TEST_F(SimpleHTTPServerLoopbackTest, SmallFilesAreAnsweredFromMemoryAndLookedAtAgainAfterASecond) {
    EXPECT_TRUE(Raw(port_, "GET", "/register.html", Host()).ends_with("<p>register</p>"));
    // The file changes while the clock stands still, so the next answer still has the old text;
    // 1.5 s later the new one is read.
    Write(root_ / "register.html", "<p>register, again</p>");
    EXPECT_TRUE(Raw(port_, "GET", "/register.html", Host()).ends_with("<p>register</p>"));
    now_ = now_ + 1.5;
    EXPECT_TRUE(Raw(port_, "GET", "/register.html", Host()).ends_with("<p>register, again</p>"));
    // A replaced folder is forgotten at once.
    Write(root_ / "register.html", "<p>the new lobby</p>");
    // The clock has not moved since the last answer, so the new text can be due to this call
    // alone.
    server_.Invalidate();
    EXPECT_TRUE(Raw(port_, "GET", "/register.html", Host()).ends_with("<p>the new lobby</p>"));
    // A deleted file, too, is noticed once the kept copy is over a second old.
    fs::remove(root_ / "register.html");
    now_ = now_ + 1.5;
    EXPECT_EQ(StatusOf(Raw(port_, "GET", "/register.html", Host())), 404);
}

TEST_F(SimpleHTTPServerLoopbackTest, TheDataFolderKeepsItsPortWhileItIsFree) {
    // The port is remembered in a file in the data folder, beside the served one, and a restart on
    // the same folder takes it up again.
    server_.Stop();
    ASSERT_TRUE(server_.InitServer(root_.string() + "/"));
    EXPECT_EQ(server_.Port.load(), port_);
    EXPECT_EQ(std::stoi(FileText::Read(data_.Path() / SimpleHTTPServer::kPortFileName)), port_);
    server_.Stop();
    // Another program has the port now: a new one is taken and kept instead.
    const int squatter = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Works because the server was stopped just before; from here on the remembered port is
    // occupied.
    ASSERT_EQ(::bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(squatter, 1), 0);
    ASSERT_TRUE(server_.InitServer(root_.string() + "/"));
    EXPECT_NE(server_.Port.load(), port_);
    EXPECT_EQ(std::stoi(FileText::Read(data_.Path() / SimpleHTTPServer::kPortFileName)), server_.Port.load());
    ::close(squatter);
}

TEST_F(SimpleHTTPServerLoopbackTest, StopsListeningWhenStopped) {
    // port_ keeps the old number, so the connection attempt goes to the port that was just given
    // up.
    server_.Stop();
    EXPECT_FALSE(server_.IsListening());
    EXPECT_LT(Connect(port_), 0);
}

}  // namespace
