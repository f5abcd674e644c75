#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using SSL_CTX = struct ssl_ctx_st;
using SSL = struct ssl_st;

namespace ludo {

// A small HTTP/1.1 server on 127.0.0.1 and a free port for tests of the client's HTTP users. Routes are
// scripted by path; each connection is served on its own thread and closed after one answer. Answers
// can be delayed, sent slowly in pieces, chunked, cut short or dropped, so that time-outs, progress and
// broken transfers can be shown against a real socket. With a certificate it speaks HTTPS instead.
class LocalHttpServer {
  public:
    struct Tls {
        std::string certFile;
        std::string keyFile;
    };

    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        std::string target;  // as sent, query and escapes included
        std::string path;    // the target without its query
        std::string version;
        Headers headers;
        std::string body;

        // The first header of that name, compared without regard to case.
        std::optional<std::string> Header(std::string_view name) const;
    };

    struct Reply {
        int status = 200;
        std::string reason;  // empty: the usual phrase for the status
        Headers headers;
        std::string body;
        std::chrono::milliseconds delay{0};       // wait before anything is sent
        std::size_t pieceSize = 0;                // send the body in pieces of this size (0: at once)
        std::chrono::milliseconds pieceDelay{0};  // pause after each piece
        bool chunked = false;                     // Transfer-Encoding: chunked instead of a length
        bool omitLength = false;                  // no length at all: the body ends with the connection
        std::optional<std::size_t> cutAfter;      // close after this many body bytes
        bool dropConnection = false;              // close without answering

        static Reply Text(int status, std::string body, std::string contentType = "text/plain");
        static Reply Redirect(std::string location, int status = 302);
    };

    using Handler = std::function<Reply(const Request&)>;

    // Starts listening at once; Port() is 0 if that failed.
    LocalHttpServer();
    explicit LocalHttpServer(const Tls& tls);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(std::string path, Reply reply);
    void Route(std::string path, Handler handler);

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or "https://") followed by `path`; `host` replaces the address.
    std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;

    // Every request read so far, in arrival order.
    std::vector<Request> Requests() const;
    std::size_t RequestCount(std::string_view path) const;
    // How many requests for `path` the client gave up on (closed its connection) while their answer
    // was still being delayed: what a cancelled request looks like from here.
    std::size_t HangUps(std::string_view path) const;

    // Stops listening, cuts open connections short and waits for every thread. Called by the destructor.
    void Stop();

  private:
    struct Connection {
        int fd = -1;
        SSL* ssl = nullptr;
        long Receive(char* buffer, std::size_t size);
        bool SendAll(std::string_view data);
    };

    void Start();
    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(Connection& connection, Request& request);
    void SendReply(Connection& connection, const Reply& reply, std::string_view path = {});
    // Sleeps for `duration` unless the server stops first; false when it stopped.
    bool Pause(std::chrono::milliseconds duration);
    // Waits `delay` before answering; false when the server stops or the client hangs up first. A
    // hang-up is counted against `path`.
    bool WaitToAnswer(const Connection& connection, std::chrono::milliseconds delay, std::string_view path);
    Reply Answer(const Request& request);

    SSL_CTX* tls_ = nullptr;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex lock_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Handler, std::less<>> routes_;
    std::vector<Request> requests_;
    std::vector<std::string> hangUps_;
    std::vector<int> openFds_;
    std::vector<std::thread> connections_;
};

}  // namespace ludo
