/*
 * Starts the HTTP listener on a loopback port and checks what its handler receives and what a
 * client gets back. Most requests go through the blocking HTTP client, so the handler runs on
 * another thread while the test thread waits, and state shared between them is atomic or guarded
 * by a mutex. One test uses the asynchronous client for many simultaneous connections, another a
 * raw socket to send an unfinished request. Each test calls Serve first, since the port and base
 * URL used by the requests are known after the start.
 */
#include "platform/net/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/engine/PostQueue.h"
#include "platform/net/HttpClient.h"
#include "tests/support/PostQueuePump.h"

namespace ludo {
namespace {

using namespace std::chrono_literals;

// The listener on loopback, talked to with the client's own HTTP client (libcurl).
class HttpListenerTest : public ::testing::Test {
  protected:
    // The port is checked after the start, because the default options leave it to be found out
    // from the listener.
    void Serve(HttpListener::Handler handler, HttpListener::Options options = {}) {
        std::string error;
        ASSERT_TRUE(listener_.Start(options, std::move(handler), &error)) << error;
        ASSERT_GT(listener_.Port(), 0);
    }
    // The target is appended to the base URL as it stands, so callers supply the leading slash and
    // any escapes. The time limit turns a listener that does not answer into a failed response
    // instead of a hang.
    HttpResponse Get(const std::string& target, HttpHeaders headers = {}) {
        HttpRequest request;
        request.url = listener_.BaseUrl() + target;
        request.headers = std::move(headers);
        request.timeout = 10s;
        return HttpClient::SendBlocking(request);
    }
    HttpResponse Post(const std::string& target, std::string body) {
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = listener_.BaseUrl() + target;
        request.body = std::move(body);
        request.contentType = "application/json";
        request.timeout = 10s;
        return HttpClient::SendBlocking(request);
    }

    HttpListener listener_;
};

TEST_F(HttpListenerTest, TheHandlerSeesTheRequestAsSent) {
    // The handler writes its copy on a listener thread and the test reads it afterwards, so both
    // sides take this lock.
    std::mutex lock;
    HttpListenerRequest seen;
    Serve([&](const HttpListenerRequest& request) {
        std::lock_guard guard(lock);
        seen = request;
        return HttpListenerResponse::Text(200, "hello");
    });
    HttpResponse response = Get("/a%20b/c%2Fd?x=1&y=%2F#", {{"X-Custom", "Value One"}, {"x-second", "2"}});
    ASSERT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.Header("content-type"), "text/plain; charset=utf-8");
    std::lock_guard guard(lock);
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.target, "/a%20b/c%2Fd?x=1&y=%2F")
        << "escapes and query kept; the fragment is the client's";
    EXPECT_EQ(seen.Path(), "/a%20b/c%2Fd");
    EXPECT_EQ(seen.Header("x-custom"), "Value One");
    EXPECT_EQ(seen.Header("X-SECOND"), "2");
    EXPECT_EQ(seen.Header("missing"), std::nullopt);
    EXPECT_EQ(seen.remoteAddress, "127.0.0.1");
    // Compares names exactly, unlike Header(), which ignores case; this is what proves that the
    // spelling was preserved.
    auto custom = std::find_if(seen.headers.begin(), seen.headers.end(),
                               [](const auto& h) { return h.first == "X-Custom"; });
    auto second = std::find_if(seen.headers.begin(), seen.headers.end(),
                               [](const auto& h) { return h.first == "x-second"; });
    EXPECT_LT(custom, second) << "headers in arrival order, names as written";
}

TEST_F(HttpListenerTest, BodiesArriveWholeUpToTheLimit) {
    HttpListener::Options options;
    // The limit is inclusive: a body of 65536 bytes is accepted, while 65537 bytes get status 413.
    options.maxBodyBytes = 64 * 1024;
    std::atomic<int> calls{0};
    Serve(
        [&](const HttpListenerRequest& request) {
            ++calls;
            return HttpListenerResponse::Json(201, "{\"size\":" + std::to_string(request.body.size()) + "}");
        },
        options);
    struct Case {
        std::size_t size;
        long status;
    };
    for (Case c :
         {Case{0, 201}, Case{5, 201}, Case{64 * 1024, 201}, Case{64 * 1024 + 1, 413}, Case{1 << 20, 413}}) {
        std::string body(c.size, 'x');
        for (std::size_t i = 0; i < body.size(); i += 997) {
            body[i] = static_cast<char>('a' + i % 26);
        }
        // The handler answers with the size it received, so a body that was cut short would show
        // up as a different number.
        HttpResponse response = Post("/upload", body);
        EXPECT_EQ(response.status, c.status) << c.size;
        if (c.status == 201) {
            EXPECT_EQ(response.body, "{\"size\":" + std::to_string(c.size) + "}");
            EXPECT_EQ(response.Header("Content-Type"), "application/json; charset=utf-8");
        }
    }
    // The three accepted sizes, 0, 5 and 65536, account for the three calls.
    EXPECT_EQ(calls.load(), 3) << "too large a body never reaches the handler";
}

TEST_F(HttpListenerTest, AnswersComeFromMemoryOrFromAFile) {
    auto path = std::filesystem::path(::testing::TempDir()) / "listener-file.bin";
    std::string content;
    // 300000 bytes in a pattern that repeats every 251, so missing or misplaced blocks of a file
    // sent in parts change the comparison.
    for (int i = 0; i < 300000; ++i) {
        content += static_cast<char>(i * 7 % 251);
    }
    {
        // The inner scope closes the stream, so the content is written out before a handler opens
        // the file.
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    std::atomic<int> servedFd{-1};
    Serve([&](const HttpListenerRequest& request) {
        if (request.Path() == "/file") {
            HttpListenerResponse file = HttpListenerResponse::File(path.string(), "application/octet-stream");
            // Notes the descriptor number before the response, and with it the duty to close the
            // file, passes to the listener.
            servedFd = file.fileDescriptor;
            return file;
        }
        if (request.Path() == "/throws") {
            // An exception leaving the handler has to become a 500 answer instead of ending the
            // listener thread.
            throw std::runtime_error("handler trouble");
        }
        HttpListenerResponse missing = HttpListenerResponse::Text(404, "no such thing\n");
        missing.headers.emplace_back("X-Reason", "test");
        return missing;
    });
    HttpResponse file = Get("/file");
    ASSERT_TRUE(file.Ok()) << file.error;
    EXPECT_EQ(file.body.size(), content.size());
    EXPECT_TRUE(file.body == content);
    // The listener closes the descriptor once the answer is out.
    ASSERT_GE(servedFd.load(), 0);
    // The client can have the whole body before the listener gets round to closing, so the test
    // polls for up to 5 s. On a closed descriptor fcntl returns -1.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (fcntl(servedFd.load(), F_GETFD) != -1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(fcntl(servedFd.load(), F_GETFD), -1);

    HttpResponse missing = Get("/nothing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Header("X-Reason"), "test");
    EXPECT_EQ(Get("/throws").status, 500);
    EXPECT_EQ(Get("/nothing").status, 404) << "a failed handler does not stop the listener";
    std::filesystem::remove(path);
}

TEST_F(HttpListenerTest, ManyConnectionsAtOnce) {
    std::atomic<int> served{0};
    Serve([&](const HttpListenerRequest& request) {
        ++served;
        return HttpListenerResponse::Text(200, request.target);
    });
    PostQueue loop;
    HttpClient client(loop);
    auto receiver = std::make_shared<int>(0);
    constexpr int kRequests = 64;
    // Sized up front so that each completion can fill its own slot, whatever order the answers
    // come in.
    std::vector<std::string> bodies(kRequests);
    int done = 0;
    for (int i = 0; i < kRequests; ++i) {
        HttpRequest request;
        request.url = listener_.BaseUrl() + "/n/" + std::to_string(i);
        request.timeout = 20s;
        // The index is captured by value because the loop has moved on by the time the callback
        // runs. Completions run during the drain on this thread, so the counter needs no lock.
        client.Send(request, receiver, [&, i](HttpResponse response) {
            // Storing the error text for a failed request makes the comparison below print the
            // cause.
            bodies[static_cast<std::size_t>(i)] = response.Ok() ? response.body : response.error;
            ++done;
        });
    }
    ASSERT_TRUE(PostQueuePump::DrainUntil(
        loop, [&] { return done == kRequests; }, 30s));
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(bodies[static_cast<std::size_t>(i)], "/n/" + std::to_string(i));
    }
    EXPECT_EQ(served.load(), kRequests);
}

TEST_F(HttpListenerTest, AnIdleConnectionIsClosedAfterTheReadTimeOut) {
    HttpListener::Options options;
    options.readTimeout = 1s;
    Serve([](const HttpListenerRequest&) { return HttpListenerResponse::Text(200, "ok"); }, options);
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listener_.Port());
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The blank line that ends the headers is left out, so the request stays incomplete. The send
    // below uses the size minus one to leave off the terminating null character.
    const char partial[] = "GET /slow HTTP/1.1\r\nHost: x\r\n";
    ASSERT_EQ(send(fd, partial, sizeof partial - 1, 0), static_cast<ssize_t>(sizeof partial - 1));
    // The rest of the request never comes: the listener hangs up.
    auto start = std::chrono::steady_clock::now();
    // A closed connection also makes the socket readable, so this wakes on the hang-up; the 10 s
    // limit keeps a listener that holds on from blocking the test.
    pollfd wait{fd, POLLIN, 0};
    ASSERT_EQ(poll(&wait, 1, 10000), 1);
    char byte = 0;
    // 0 is an orderly close and -1 a reset. Either counts as hanging up, while a received byte
    // would mean that an answer was sent.
    EXPECT_LE(recv(fd, &byte, 1, 0), 0);
    // The time-out is 1 s, and the wide margin allows for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    close(fd);
}

TEST_F(HttpListenerTest, ListensOnLoopbackAndStopsCleanly) {
    Serve([](const HttpListenerRequest&) { return HttpListenerResponse::Text(200, "ok"); });
    EXPECT_EQ(listener_.BaseUrl(), "http://127.0.0.1:" + std::to_string(listener_.Port()));
    HttpListener second;
    HttpListener::Options taken;
    // The first listener still holds this port, so the second must fail to start and explain why
    // in the error text.
    taken.port = listener_.Port();
    std::string error;
    EXPECT_FALSE(second.Start(
        taken, [](const HttpListenerRequest&) { return HttpListenerResponse{}; }, &error));
    EXPECT_FALSE(error.empty());
    HttpListener::Options bad;
    // A host name is refused even though it would resolve to loopback.
    bad.address = "localhost";
    EXPECT_FALSE(second.Start(
        bad, [](const HttpListenerRequest&) { return HttpListenerResponse{}; }, &error))
        << "numeric addresses only";

    // Saved before stopping, since the request made afterwards still needs the old port.
    std::uint16_t port = listener_.Port();
    // A successful request first shows that the later refusal is caused by the stop.
    ASSERT_TRUE(Get("/").Ok());
    listener_.Stop();
    EXPECT_FALSE(listener_.Running());
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    request.timeout = 5s;
    // A refused connection, as opposed to a time-out, shows that the listening socket is really
    // closed.
    EXPECT_EQ(HttpClient::SendBlocking(request).errorKind, HttpError::CannotConnect);
    // Stopping a listener that has already stopped must do no harm.
    listener_.Stop();
}

}  // namespace
}  // namespace ludo
