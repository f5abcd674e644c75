#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/net/HttpRequest.h"

namespace ludo {

// A small HTTP/1.1 server for the app's own web view: one thread, epoll, keep-alive, answers written in
// one system call (status line, headers and a body held in memory go out in one writev; a file's body
// follows with sendfile). It is built to stay up under clients that misbehave on the same machine:
//
// - a request's head (request line and headers) must be complete within `headTimeout` of its first
//   chance to arrive, however slowly its bytes trickle in;
// - an idle keep-alive connection is closed after `idleTimeout`;
// - at most `maxConnections` connections are open, and at most `maxPerClient` from one address; a new
//   connection past either limit takes the place of the one that has waited longest without a request
//   in progress, so that idle connections can never keep a real request out;
// - bodies beyond `maxBodyBytes` and heads beyond `maxHeadBytes` are refused (413, 431).
//
// The handler runs on the server's thread, one request at a time, and must not block. No method throws.
class LoopbackHttpServer {
  public:
    struct Options {
        std::string address = "127.0.0.1";
        // The port to listen on; when it cannot be had (or is 0) the system picks one.
        std::uint16_t preferredPort = 0;
        std::chrono::milliseconds headTimeout{10000};
        std::chrono::milliseconds idleTimeout{10000};
        std::size_t maxConnections = 256;
        std::size_t maxPerClient = 64;
        std::size_t maxHeadBytes = 16 * 1024;
        std::size_t maxBodyBytes = 64 * 1024;
        // Seconds on a steady clock; the tests give their own, to run the time-outs without waiting.
        std::function<double()> clock;
    };

    struct Request {
        std::string_view method;
        // The request target exactly as sent, escapes kept.
        std::string_view target;
        HttpHeaders headers;

        // The first header of that name, compared without regard to case; empty when absent.
        std::string_view Header(std::string_view name) const;
    };

    // An answer. `headerLines` are whole lines ("Name: value\r\n"); the server adds the status line,
    // Date, Content-Length and, when it closes, "Connection: close". The body is `body` or, when `fd` is
    // set, `fileSize` bytes of that file, whose descriptor the server closes once it is sent.
    struct Answer {
        int status = 200;
        std::shared_ptr<const std::string> headerLines;
        std::shared_ptr<const std::string> body;
        int fd = -1;
        std::uint64_t fileSize = 0;
        bool bodyWanted = true;
    };
    using Handler = std::function<Answer(const Request& request)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Binds and starts the thread; false with the reason in `error` when no port can be had.
    bool Start(Options options, Handler handler, std::string* error = nullptr);
    // Closes every connection and waits for the thread. Safe to repeat.
    void Stop();

    bool Running() const { return thread_.joinable(); }
    std::uint16_t Port() const { return port_; }

    // The reason phrase of a status this server sends ("Not Found"); "" for others.
    static std::string_view Reason(int status);

  private:
    class Loop;

    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

}  // namespace ludo
