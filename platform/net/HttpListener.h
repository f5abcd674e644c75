#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/HttpListenerRequest.h"
#include "platform/net/HttpListenerResponse.h"

struct MHD_Daemon;

namespace ludo {

// A small HTTP/1.1 server on libmicrohttpd, for the client's local web server and the reference
// server's REST side. One internal polling thread (epoll) serves every connection and calls the handler,
// one request at a time, with the whole request (the body read up to a limit); the handler's answer is
// sent from memory or from a file descriptor (sendfile). It listens on 127.0.0.1 unless told otherwise.
// Idle connections are closed after the read time-out. No method throws.
class HttpListener {
  public:
    struct Options {
        std::string address = "127.0.0.1";
        // 0 takes a free port; Port() tells which.
        std::uint16_t port = 0;
        // A connection that sends nothing for this long is closed.
        std::chrono::seconds readTimeout{10};
        // Bodies beyond this size are answered with 413.
        std::size_t maxBodyBytes = 1u << 20;
        unsigned connectionLimit = 1024;
    };
    // Runs on the listener's thread; it must not block for long, since it holds up every connection.
    using Handler = std::function<HttpListenerResponse(const HttpListenerRequest& request)>;

    HttpListener() = default;
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and starts serving; false with the reason in `error` when the address cannot be used.
    bool Start(const Options& options, Handler handler, std::string* error = nullptr);
    // Stops listening, closes every connection and waits for the listener's thread. Safe to repeat.
    void Stop();

    bool Running() const { return daemon_ != nullptr; }
    std::uint16_t Port() const { return port_; }
    // "http://ADDRESS:PORT", IPv6 addresses in brackets.
    std::string BaseUrl() const;

  private:
    struct Exchange;
    class Callbacks;

    Options options_;
    Handler handler_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
};

}  // namespace ludo
