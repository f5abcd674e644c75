/*
 * Runs the HTTP client against a local server and checks requests, downloads, picture decoding,
 * cancelling and shutdown. The asynchronous calls post progress and completions to a PostQueue,
 * and the callbacks run when the test thread drains it, so plain local variables can collect
 * results without locks. A test therefore registers a route, starts a request, drains until its
 * result is there and then inspects the response, the server's request log or the target folder.
 * The receiver passed along must stay alive for its callbacks to run.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/HttpTransfer.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PostQueuePump.h"
#include "tests/support/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace ludo {
namespace {

using ludo::testing::FileText;

namespace fs = std::filesystem;
using Reply = LocalHttpServer::Reply;
using namespace std::chrono_literals;

// Returns bare names from this folder without descending into subfolders. Directory order is
// unspecified, so callers compare against an empty list or a single name.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

// Members are destroyed in reverse order, so the client goes away before the receiver, the server
// and the queue it was built on. Keep the queue declared ahead of the client.
class HttpClientTest : public ::testing::Test {
  protected:
    // A zero port ends the test before its body runs. The process id and test name keep
    // concurrently running tests in separate folders, and clearing first removes what an earlier
    // run with the same id left.
    void SetUp() override {
        ASSERT_NE(server.Port(), 0);
        dir = fs::temp_directory_path() / ("ludo-http-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    HttpRequest Get(std::string_view path) {
        HttpRequest request;
        request.url = server.Url(path);
        return request;
    }

    // The completion runs inside DrainUntil on the calling thread, which is why it can write to a
    // local. When the wait runs out, the failure is recorded and a default response is returned,
    // so the caller's own checks still execute.
    HttpResponse SendAndWait(HttpRequest request) {
        std::optional<HttpResponse> result;
        client.Send(std::move(request), receiver, [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }

    // The result stays empty until the completion has run, which is what the wait tests for;
    // progress keeps the reports in the order they were delivered.
    struct Download {
        std::optional<HttpResponse> result;
        std::vector<DownloadProgress> progress;
    };

    // Passing another client lets a test use different options. That client must be built on the
    // fixture's queue, because this is the queue drained here.
    Download DownloadAndWait(std::string_view path, const fs::path& target, HttpClient* through = nullptr) {
        Download download;
        (through != nullptr ? *through : client)
            .DownloadToFile(
                Get(path), target, receiver,
                [&](const DownloadProgress& p) { download.progress.push_back(p); },
                [&](HttpResponse r) { download.result = std::move(r); });
        EXPECT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return download.result.has_value(); }));
        return download;
    }

    PostQueue queue;
    LocalHttpServer server;
    std::shared_ptr<int> receiver = std::make_shared<int>(0);
    HttpClient client{queue};
    fs::path dir;
};

TEST_F(HttpClientTest, GetAndPostCarryHeadersAndBodiesBothWays) {
    server.Route("/echo", [](const LocalHttpServer::Request& request) {
        Reply reply = Reply::Text(200, request.method + ":" + request.body, "application/json");
        // Echoes the received Authorization value, with "-" for a missing one, so the response
        // shows what reached the server and exercises response headers too.
        reply.headers.emplace_back("X-Seen-Auth", request.Header("Authorization").value_or("-"));
        return reply;
    });

    HttpRequest get = Get("/echo?player=7&x=%2F");
    get.headers = {{"accept", "*/*"}, {"Authorization", "Basic dXNlcjpwYXNz"}};
    const auto mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> got;
    client.Send(get, receiver, [&](HttpResponse r) {
        // The transfer may happen elsewhere, but the callback has to run on the thread that drains
        // the queue.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        got = std::move(r);
    });
    ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->Ok()) << got->error;
    EXPECT_TRUE(got->transportOk);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "GET:");
    // The server sent this as X-Seen-Auth; finding it in lower case shows that the lookup ignores
    // case.
    EXPECT_EQ(got->Header("x-seen-auth"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(got->Header("Content-Type"), "application/json");
    EXPECT_EQ(got->statusLine, "HTTP/1.1 200 OK");

    HttpRequest post = Get("/echo");
    post.method = HttpMethod::Post;
    post.body = R"({ "music": true, "sound": false, "vibration": true })";
    post.contentType = "application/json";
    post.headers = {{"Authorization", "token-without-scheme"}};
    const HttpResponse posted = SendAndWait(post);
    EXPECT_TRUE(posted.Ok()) << posted.error;
    EXPECT_EQ(posted.body, "POST:" + post.body);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The escaped slash must arrive as %2F: decoding it on the way would change the target the
    // server sees.
    EXPECT_EQ(requests[0].target, "/echo?player=7&x=%2F");
    EXPECT_EQ(requests[0].Header("accept"), "*/*");
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, post.body);
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[1].Header("Authorization"), "token-without-scheme");
    // libcurl can add an Expect header to a post and then hold the body back for an interim
    // answer, so its absence is pinned here.
    EXPECT_FALSE(requests[1].Header("Expect").has_value());
}

TEST_F(HttpClientTest, ManyRequestsRunSideBySide) {
    Reply slow = Reply::Text(200, "late");
    slow.delay = 200ms;
    server.Route("/slow", slow);
    // A plain int is enough, since the callbacks run one after another during the drain. Twelve
    // replies of 200 ms would add up to 2.4 s if sent in sequence; the test checks that they all
    // finish and does not measure the time.
    int done = 0;
    for (int i = 0; i < 12; ++i) {
        client.Send(Get("/slow"), receiver, [&](HttpResponse r) {
            EXPECT_EQ(r.body, "late");
            ++done;
        });
    }
    ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return done == 12; }));
    EXPECT_EQ(server.RequestCount("/slow"), 12u);
}

TEST_F(HttpClientTest, ErrorStatusesFailWithTheStatusLineAsText) {
    struct Case {
        int status;
        std::string text;
    };
    for (const Case& c : {Case{401, "HTTP/1.1 401 Unauthorized"}, Case{404, "HTTP/1.1 404 Not Found"},
                          Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        // The same path is registered anew in each round, so the latest reply has to replace the
        // one before.
        server.Route("/status", Reply::Text(c.status, "{\"message\":\"denied\"}"));
        const HttpResponse r = SendAndWait(Get("/status"));
        EXPECT_FALSE(r.Ok());
        // An error status still counts as a completed exchange: Ok() is false, yet transportOk is
        // true and the body is kept for the caller to read.
        EXPECT_TRUE(r.transportOk);
        EXPECT_EQ(r.errorKind, HttpError::HttpStatus);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.text);
        EXPECT_EQ(r.body, "{\"message\":\"denied\"}");
    }
    // A status line without a reason phrase (as HTTP/2 sends it) still reads the usual way.
    EXPECT_EQ(HttpTransfer::StatusText("HTTP/2 401", 401), "HTTP/2 401 Unauthorized");
    // A reason phrase the server did send is kept, even when it is not the standard one.
    EXPECT_EQ(HttpTransfer::StatusText("HTTP/1.1 404 Nope", 404), "HTTP/1.1 404 Nope");
    // With no status line the text is built from the code, and 418 gets no phrase appended.
    EXPECT_EQ(HttpTransfer::StatusText("", 418), "HTTP/1.1 418");
}

TEST_F(HttpClientTest, TransportFailuresNameTheirCause) {
    Reply never = Reply::Text(200, "too late");
    never.delay = 30s;
    server.Route("/never", never);
    Reply dropped;
    dropped.dropConnection = true;
    server.Route("/drop", dropped);
    server.Route("/big", Reply::Text(200, std::string(4096, 'x')));

    // Starting a server and stopping it yields a URL whose port was just released, so connecting
    // to it is refused.
    LocalHttpServer gone;
    const std::string goneUrl = gone.Url("/x");
    gone.Stop();

    struct Case {
        std::string name;
        HttpRequest request;
        HttpError kind;
        std::string text;
    };
    HttpRequest timeout = Get("/never");
    // The reply is held back for 30 s, so the 300 ms limit runs out long before an answer could
    // come.
    timeout.timeout = 300ms;
    HttpRequest refused;
    refused.url = goneUrl;
    HttpRequest big = Get("/big");
    // The route serves 4096 bytes, well over this limit of 1000.
    big.maxBodyBytes = 1000;
    HttpRequest injected = Get("/big");
    // Written out unchecked, the line break in this value would start a second header line, so the
    // request must be rejected as invalid.
    injected.headers = {{"Authorization", "x\r\nX-Admin: 1"}};
    HttpRequest ftp;
    ftp.url = "ftp://127.0.0.1/file";
    const std::vector<Case> cases = {
        {"time-out", timeout, HttpError::Timeout, "Request timeout"},
        {"refused", refused, HttpError::CannotConnect, "Cannot connect to destination host"},
        {"dropped", Get("/drop"), HttpError::Transfer, "Received no data in response"},
        {"too large", big, HttpError::TooLarge, "Response too large"},
        {"header injection", injected, HttpError::InvalidRequest, "Invalid request header"},
        {"other scheme", ftp, HttpError::InvalidRequest, "Invalid URL"},
    };
    for (const Case& c : cases) {
        const HttpResponse r = SendAndWait(c.request);
        EXPECT_FALSE(r.Ok()) << c.name;
        EXPECT_FALSE(r.transportOk) << c.name;
        EXPECT_EQ(r.errorKind, c.kind) << c.name << ": " << r.error << " / " << r.detail;
        EXPECT_EQ(r.error, c.text) << c.name;
    }
    // Two cases use this path. The size case accounts for the one request seen, so the header case
    // was turned down before anything was sent.
    EXPECT_EQ(server.RequestCount("/big"), 1u) << "the injected header must not have been sent";
}

TEST_F(HttpClientTest, RedirectsAreFollowedUnlessTurnedOff) {
    server.Route("/old", Reply::Redirect("/new"));
    server.Route("/new", Reply::Text(200, "moved here"));
    const HttpResponse followed = SendAndWait(Get("/old"));
    EXPECT_TRUE(followed.Ok()) << followed.error;
    EXPECT_EQ(followed.body, "moved here");
    // The effective URL is the one that finally answered, not the one asked for, and the status
    // line likewise belongs to the last response.
    EXPECT_EQ(followed.effectiveUrl, server.Url("/new"));
    EXPECT_EQ(followed.statusLine, "HTTP/1.1 200 OK");

    HttpRequest stay = Get("/old");
    stay.followRedirects = false;
    const HttpResponse kept = SendAndWait(stay);
    // With following turned off a 302 is the final answer and counts as success, so a caller has
    // to look at the status to notice the redirect.
    EXPECT_TRUE(kept.Ok());
    EXPECT_EQ(kept.status, 302);
    EXPECT_EQ(kept.Header("Location"), "/new");
}

TEST_F(HttpClientTest, DownloadToFileReportsProgressAndRenamesAtTheEnd) {
    std::string body(256 * 1024, '\0');
    // The pattern repeats after 251 bytes, which does not line up with the 16 KiB pieces: byte 0
    // is 0 while byte 16384 is 131. Pieces that were lost, doubled or swapped would therefore show
    // up in the comparison.
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 31 % 251);
    }
    Reply slow = Reply::Text(200, body, "application/zip");
    // 256 KiB in pieces of 16 KiB makes 16 pieces, and the 5 ms pauses stretch the transfer so
    // that more than one progress report can occur.
    slow.pieceSize = 16 * 1024;
    slow.pieceDelay = 5ms;
    server.Route("/web.zip", slow);
    const fs::path target = dir / "ludo.zip";
    {
        // The target already exists, so the finished download has to replace it. The inner scope
        // closes the stream before the download starts.
        std::ofstream old(target);
        old << "an earlier download";
    }

    const Download download = DownloadAndWait("/web.zip", target);
    ASSERT_TRUE(download.result->Ok()) << download.result->error;
    EXPECT_TRUE(download.result->body.empty());
    EXPECT_EQ(FileText::Read(target), body);
    // No temporary file may remain beside the target once the download has completed.
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"ludo.zip"});

    ASSERT_GE(download.progress.size(), 2u);
    for (std::size_t i = 1; i < download.progress.size(); ++i) {
        EXPECT_GE(download.progress[i].received, download.progress[i - 1].received);
    }
    // The last report must cover the whole body, or a progress display would stop short of 100
    // percent.
    EXPECT_EQ(download.progress.back().received, body.size());
    EXPECT_EQ(download.progress.back().total, body.size());
    EXPECT_EQ(download.progress.back().Percent(), 100);
}

TEST_F(HttpClientTest, FailedDownloadsLeaveNoFileBehind) {
    const std::string body(64 * 1024, 'z');
    Reply cut = Reply::Text(200, body);
    // The reply stops after 10000 of its 65536 bytes, so the announced length is not reached. The
    // chunked variant below has no length to compare with and must be recognised by its missing
    // end.
    cut.cutAfter = 10000;
    server.Route("/cut", cut);
    server.Route("/missing", Reply::Text(404, "no such file"));
    Reply chunkedCut = cut;
    chunkedCut.chunked = true;
    chunkedCut.pieceSize = 4096;
    server.Route("/chunked-cut", chunkedCut);

    struct Case {
        std::string path;
        HttpError kind;
    };
    for (const Case& c : {Case{"/cut", HttpError::Transfer}, Case{"/missing", HttpError::HttpStatus},
                          Case{"/chunked-cut", HttpError::Transfer}}) {
        // All rounds share one target name, so the folder has to be empty again after each. That
        // includes the 404, whose body must not be saved as the file.
        const Download fresh = DownloadAndWait(c.path, dir / "fresh.apk");
        EXPECT_EQ(fresh.result->errorKind, c.kind) << c.path << ": " << fresh.result->error;
        EXPECT_TRUE(FilesIn(dir).empty()) << c.path;
    }

    // A file from before stays as it was.
    const fs::path kept = dir / "kept.apk";
    {
        std::ofstream old(kept);
        old << "old";
    }
    EXPECT_FALSE(DownloadAndWait("/cut", kept).result->Ok());
    EXPECT_EQ(FileText::Read(kept), "old");
    EXPECT_EQ(FilesIn(dir), std::vector<fs::path>{"kept.apk"});

    // This route would otherwise end in a transfer error, so the file error shows that the missing
    // parent folder is what gets reported.
    const Download nowhere = DownloadAndWait("/cut", dir / "no" / "such" / "folder.apk");
    EXPECT_EQ(nowhere.result->errorKind, HttpError::File);
}

TEST_F(HttpClientTest, DownloadWithoutLengthCompletesWithZeroPercent) {
    Reply unknown = Reply::Text(200, std::string(50000, 'u'));
    unknown.chunked = true;
    unknown.pieceSize = 10000;
    unknown.pieceDelay = std::chrono::milliseconds(20);
    server.Route("/unknown", unknown);
    // Without a length the percentage never moves, so only the final report can carry the whole count.
    HttpClientOptions rare;
    rare.progressInterval = std::chrono::hours(1);
    HttpClient slowReporter(queue, rare);
    const Download download = DownloadAndWait("/unknown", dir / "u.bin", &slowReporter);
    ASSERT_TRUE(download.result->Ok()) << download.result->error;
    ASSERT_FALSE(download.progress.empty());
    // A total of 0 stands for an unknown length, and Percent() then yields 0 instead of dividing
    // by it.
    EXPECT_EQ(download.progress.back().total, 0u);
    EXPECT_EQ(download.progress.back().received, 50000u);
    EXPECT_EQ(download.progress.back().Percent(), 0);
}

TEST_F(HttpClientTest, CancelStopsADownloadAndRemovesItsFile) {
    Reply slow = Reply::Text(200, std::string(200 * 1024, 's'));
    // 200 pieces with 20 ms between them take about 4 s, which leaves ample time to cancel in the
    // middle.
    slow.pieceSize = 1024;
    slow.pieceDelay = 20ms;
    server.Route("/slow.zip", slow);
    std::optional<HttpResponse> result;
    int reports = 0;
    const auto id = client.DownloadToFile(
        Get("/slow.zip"), dir / "slow.zip", receiver, [&](const DownloadProgress&) { ++reports; },
        [&](HttpResponse r) { result = std::move(r); });
    // Waiting for a first report ensures that data is already flowing, so the cancel hits a
    // running download and not one still waiting to start.
    ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return reports > 0; }));
    client.Cancel(id);
    // Cancelling does not silence the request: its completion still comes through the queue, with
    // its own error kind.
    ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return result.has_value(); }));
    EXPECT_EQ(result->errorKind, HttpError::Cancelled);
    EXPECT_EQ(result->error, "Request aborted");
    EXPECT_TRUE(FilesIn(dir).empty());
}

TEST_F(HttpClientTest, PicturesAreDecodedOrFailCleanly) {
    // Two RGBA pixels, the second half transparent, for a picture 2 wide and 1 high.
    const std::vector<std::uint8_t> pixels = {10, 20, 30, 255, 40, 50, 60, 128};
    server.Route("/avatar.png", Reply::Text(200, TestPictures::Png(2, 1, 4, pixels), "image/png"));
    // JPEG is lossy, so the case for this picture compares its width and not its pixels.
    server.Route(
        "/avatar.jpg",
        Reply::Text(200, TestPictures::Jpeg(8, 8, 3, TestPictures::Solid(8, 8, {0, 0, 250})), "image/jpeg"));
    // Status and content type both claim a picture, so the failure has to come from decoding the
    // bytes.
    server.Route("/broken.png", Reply::Text(200, "<html>not a picture</html>", "image/png"));

    struct Case {
        std::string path;
        HttpError kind;
        int width;
        std::string error;
    };
    // The missing picture has no route and gets the server's 404. Failed cases expect a width of
    // 0, meaning the callback still receives a Picture, but an empty one.
    const std::vector<Case> cases = {
        {"/avatar.png", HttpError::None, 2, ""},
        {"/avatar.jpg", HttpError::None, 8, ""},
        {"/missing.png", HttpError::HttpStatus, 0, "HTTP/1.1 404 Not Found"},
        {"/broken.png", HttpError::Decode, 0, "Cannot decode picture"},
    };
    for (const Case& c : cases) {
        std::optional<std::pair<HttpResponse, Picture>> result;
        HttpRequest request = Get(c.path);
        request.headers = {{"Access-Control-Allow-Origin", "*"}};
        client.DownloadPicture(request, receiver, [&](HttpResponse r, Picture p) {
            result.emplace(std::move(r), std::move(p));
        });
        ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return result.has_value(); }));
        EXPECT_EQ(result->first.errorKind, c.kind) << c.path << ": " << result->first.error;
        EXPECT_EQ(result->first.error, c.error) << c.path;
        EXPECT_EQ(result->second.width, c.width) << c.path;
    }
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].Header("Access-Control-Allow-Origin"), "*");
}

TEST_F(HttpClientTest, PictureRgbaMatchesWhatWasServed) {
    const std::vector<std::uint8_t> pixels = {10, 20, 30, 255, 40, 50, 60, 128};
    server.Route("/avatar.png", Reply::Text(200, TestPictures::Png(2, 1, 4, pixels), "image/png"));
    std::optional<Picture> picture;
    client.DownloadPicture(Get("/avatar.png"), receiver,
                           [&](HttpResponse, Picture p) { picture = std::move(p); });
    ASSERT_TRUE(PostQueuePump::DrainUntil(queue, [&] { return picture.has_value(); }));
    // PNG is lossless, so the bytes must match exactly. Colours premultiplied by alpha would fail
    // here: 40, 50, 60 at alpha 128 would become about 20, 25, 30.
    EXPECT_EQ(picture->rgba, pixels);
}

TEST_F(HttpClientTest, CompletionsOfAGoneReceiverAreDropped) {
    server.Route("/quick", Reply::Text(200, "ok"));
    auto shortLived = std::make_shared<int>(1);
    bool called = false;
    client.Send(Get("/quick"), shortLived, [&](HttpResponse) { called = true; });
    // Drops the last reference. Callbacks run during a drain and none has happened yet, so the
    // receiver is gone before the completion could run, however fast the reply was.
    shortLived.reset();
    // Wait without draining until the completion has been posted, then drain it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (queue.Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(queue.Pending(), 1u);
    // The completion was queued, but the drain finds its receiver gone and reports 0 tasks run.
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_FALSE(called);
}

// Uses its own client instead of the fixture's, because the client has to be destroyed in mid-test
// while the queue and the counters live on.
TEST(HttpClientLifetime, DestructionWithRequestsInFlightCallsNobodyBack) {
    LocalHttpServer server;
    ASSERT_NE(server.Port(), 0);
    Reply hang = Reply::Text(200, "never seen");
    hang.delay = 60s;
    server.Route("/hang", hang);
    // 1 MiB in pieces of 512 bytes is 2048 pieces, over 100 s at 50 ms each, so this download is
    // still running when the client is destroyed.
    Reply trickle = Reply::Text(200, std::string(1 << 20, 't'));
    trickle.pieceSize = 512;
    trickle.pieceDelay = 50ms;
    server.Route("/trickle", trickle);
    const fs::path dir = fs::temp_directory_path() / ("ludo-http-lifetime-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    PostQueue queue;
    int calls = 0;
    int progress = 0;
    // This receiver outlives the client: whatever the client posted while going away would reach it.
    auto receiver = std::make_shared<int>(0);
    {
        auto deadReceiver = std::make_shared<int>(0);
        HttpClient client(queue);
        HttpRequest hangRequest;
        hangRequest.url = server.Url("/hang");
        HttpRequest trickleRequest;
        trickleRequest.url = server.Url("/trickle");
        // Four rounds of two hanging requests plus the download below make the 9 requests the wait
        // looks for. They cover plain, picture and file transfers, with live and expired
        // receivers.
        for (int i = 0; i < 4; ++i) {
            client.Send(hangRequest, receiver, [&](HttpResponse) { ++calls; });
            client.DownloadPicture(hangRequest, deadReceiver, [&](HttpResponse, Picture) { ++calls; });
        }
        client.DownloadToFile(
            trickleRequest, dir / "big.bin", receiver, [&](const DownloadProgress&) { ++progress; },
            [&](HttpResponse) { ++calls; });
        // Make sure the transfers are really on the wire before the client goes away.
        ASSERT_TRUE(
            PostQueuePump::DrainUntil(queue, [&] { return server.Requests().size() == 9 && progress > 0; }));
        // Expires this receiver while its requests are still open; the client itself is destroyed
        // at the end of this block.
        deadReceiver.reset();
    }
    // Runs whatever the client left in the queue. The live receiver would let a late completion
    // through, so a count of 0 shows that none was posted.
    queue.Drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(fs::is_empty(dir)) << "the partial download must be removed";
    fs::remove_all(dir);
}

TEST(HttpClientStatic, BlockingRequestsAndUrlChecks) {
    LocalHttpServer server;
    server.Route("/ping", Reply::Text(200, "pong"));
    HttpRequest request;
    request.url = server.Url("/ping");
    // The blocking form needs neither client nor queue and returns the response directly.
    const HttpResponse r = HttpClient::SendBlocking(request);
    EXPECT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.body, "pong");

    for (const char* good : {"https://example.com", "http://127.0.0.1:8080/api/v1/versions?x=1"}) {
        EXPECT_TRUE(HttpClient::IsValidUrl(good)) << good;
    }
    // These lack a scheme or a host, or use a scheme other than http and https.
    for (const char* bad :
         {"", "example.com/path", "/relative", "ftp://example.com/x", "http://", "not a url"}) {
        EXPECT_FALSE(HttpClient::IsValidUrl(bad)) << bad;
    }
}

}  // namespace
}  // namespace ludo
