/*
 * Serves scripted HTTP/1.1 replies on a loopback socket, with or without TLS. Start() opens the
 * listener and a wake pipe; the accept thread then hands each connection to Serve(), which reads
 * one request, records it, runs the handler for its path and sends the reply as its settings ask.
 * One mutex guards the routes, the records, the open sockets and the connection threads, and it is
 * not held while a handler runs or data is sent. Stop() raises a flag under that mutex, wakes the
 * waits, and joins the accept thread before the connection threads.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace ludo {
namespace {

// Checked before each further read while the blank line is still missing, so a client that never
// ends its head gets a 400 instead of growing the buffer for ever.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For " a b\t" the first kept index is 1 and the last is 3, so three characters, "a b",
    // remain. The second search cannot fail once the first has found something.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            // A status outside the list still gets a well-formed status line, such as "HTTP/1.1
            // 418 Status", unless the reply brings its own reason.
            return "Status";
    }
}

std::optional<std::string> FindHeader(const LocalHttpServer::Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> LocalHttpServer::Request::Header(std::string_view name) const {
    return FindHeader(headers, name);
}

LocalHttpServer::Reply LocalHttpServer::Reply::Text(int status, std::string body, std::string contentType) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.headers.emplace_back("Content-Type", std::move(contentType));
    return reply;
}

LocalHttpServer::Reply LocalHttpServer::Reply::Redirect(std::string location, int status) {
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

LocalHttpServer::LocalHttpServer() {
    Start();
}

LocalHttpServer::LocalHttpServer(const Tls& tls) {
    // OpenSSL writes to the socket without MSG_NOSIGNAL; a client that hangs up early must not kill the
    // test program.
    std::signal(SIGPIPE, SIG_IGN);
    tls_ = SSL_CTX_new(TLS_server_method());
    if (tls_ == nullptr || SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate_chain_file(tls_, tls.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        return;
    }
    // Reached only with a loaded certificate and key. On the early return above, no socket is
    // opened and port_ stays 0.
    Start();
}

void LocalHttpServer::Start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    // Set only after bind, listen and getsockname have all succeeded, so a nonzero port means that
    // clients can already connect, even before the accept thread first runs.
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    Stop();
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Freed after Stop() has joined the connection threads, which make their SSL objects from it.
    // Null, as for plain HTTP, is accepted.
    SSL_CTX_free(tls_);
}

void LocalHttpServer::Stop() {
    {
        std::lock_guard guard(lock_);
        // A second call returns here, so the destructor does nothing more after an explicit
        // Stop().
        if (stopping_) {
            return;
        }
        // The flag is set before the sockets are shut down, under the same lock, so a thread woken
        // by the shutdown already sees that the server is stopping and not a client's hang-up.
        stopping_ = true;
        for (int fd : openFds_) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    // Ends a Pause() between two pieces of a body at once instead of after its full duration.
    stopped_.notify_all();
    // The accept thread polls without a time-out, so it needs this byte to notice the stop.
    if (wakeFds_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(wakeFds_[1], &byte, 1);
    }
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    // Once the accept thread has ended no connection thread is added any more.
    std::vector<std::thread> connections;
    {
        // The threads are moved out and joined without the lock, because each one takes it at the
        // end of Serve() and would otherwise wait for ever.
        std::lock_guard guard(lock_);
        connections.swap(connections_);
    }
    for (auto& thread : connections) {
        thread.join();
    }
    // Closing the listening socket now makes later connections to the port fail at once.
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

void LocalHttpServer::Route(std::string path, Reply reply) {
    // A fixed reply is stored as a handler too, so Answer() has one kind of route to deal with;
    // each request gets its own copy.
    Route(std::move(path), [reply](const Request&) { return reply; });
}

void LocalHttpServer::Route(std::string path, Handler handler) {
    std::lock_guard guard(lock_);
    // A later route for the same path replaces the earlier one. Requests already being answered
    // keep the handler they copied.
    routes_[std::move(path)] = std::move(handler);
}

std::string LocalHttpServer::Url(std::string_view path, std::string_view host) const {
    return (tls_ != nullptr ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_) +
           std::string(path);
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
    std::lock_guard guard(lock_);
    // Returned as a copy, since connection threads may append while the caller looks through it.
    return requests_;
}

std::size_t LocalHttpServer::RequestCount(std::string_view path) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.path == path; }));
}

std::size_t LocalHttpServer::HangUps(std::string_view path) const {
    std::lock_guard guard(lock_);
    return static_cast<std::size_t>(std::count(hangUps_.begin(), hangUps_.end(), path));
}

void LocalHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The wake byte is never read, so the pipe stays readable and the stop cannot be missed.
        if (fds[1].revents != 0) {
            return;
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        std::lock_guard guard(lock_);
        // Stop() may have gone through openFds_ between the accept and this lock. A socket added
        // now would not be shut down, so it is closed here.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Socket and thread are registered under one lock, so Serve() cannot erase the descriptor
        // before it has been added.
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    // A client that stops sending in the middle of a request must not hold the thread for ever.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    Connection connection{fd, nullptr};
    bool ready = true;
    if (tls_ != nullptr) {
        connection.ssl = SSL_new(tls_);
        // With TLS the handshake comes first; if it fails, no request is read or recorded and the
        // connection is just closed.
        ready = connection.ssl != nullptr && SSL_set_fd(connection.ssl, fd) == 1 &&
                SSL_accept(connection.ssl) == 1;
    }
    if (ready) {
        Request request;
        // An exception that left this thread's function would end the whole test program, so one
        // thrown by a handler becomes a 500 reply.
        try {
            if (ReadRequest(connection, request)) {
                {
                    std::lock_guard guard(lock_);
                    // Recorded before the handler runs, so a test can see a request whose answer
                    // is still delayed or will be dropped. Requests that cannot be parsed are not
                    // recorded.
                    requests_.push_back(request);
                }
                SendReply(connection, Answer(request), request.path);
            } else {
                SendReply(connection, Reply::Text(400, "bad request"));
            }
        } catch (...) {
            SendReply(connection, Reply::Text(500, "handler failed"));
        }
        if (connection.ssl != nullptr) {
            SSL_shutdown(connection.ssl);
        }
    }
    // SSL_free accepts null, and it leaves the socket open because SSL_set_fd does not hand over
    // ownership; the descriptor is closed below.
    SSL_free(connection.ssl);
    ::shutdown(fd, SHUT_WR);
    {
        std::lock_guard guard(lock_);
        // Removed before the close: afterwards the system may reuse the number, and Stop() would
        // shut down a stranger's descriptor.
        std::erase(openFds_, fd);
    }
    ::close(fd);
}

long LocalHttpServer::Connection::Receive(char* buffer, std::size_t size) {
    if (ssl != nullptr) {
        // Both branches give a positive count for data and zero or less for a close, an error or
        // the receive time-out, which is all that ReadRequest() tells apart.
        return SSL_read(ssl, buffer, static_cast<int>(size));
    }
    return static_cast<long>(::recv(fd, buffer, size, 0));
}

bool LocalHttpServer::Connection::SendAll(std::string_view data) {
    // One call may take only part of the data, so what was sent is cut off the front until nothing
    // is left. Empty data succeeds without a call.
    while (!data.empty()) {
        long sent = 0;
        if (ssl != nullptr) {
            sent = SSL_write(ssl, data.data(), static_cast<int>(data.size()));
        } else {
            sent = static_cast<long>(::send(fd, data.data(), data.size(), MSG_NOSIGNAL));
            if (sent < 0 && errno == EINTR) {
                continue;
            }
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

LocalHttpServer::Reply LocalHttpServer::Answer(const Request& request) {
    Handler handler;
    {
        std::lock_guard guard(lock_);
        const auto found = routes_.find(request.path);
        if (found != routes_.end()) {
            // The handler is copied so that it can run without the lock: a slow one does not hold
            // up other connections, and it may itself call Route() or Requests().
            handler = found->second;
        }
    }
    if (!handler) {
        return Reply::Text(404, "not found");
    }
    return handler(request);
}

bool LocalHttpServer::ReadRequest(Connection& connection, Request& request) {
    std::string data;
    std::size_t headEnd = std::string::npos;
    char buffer[16 * 1024];
    // The blank line may be split between two reads, so the whole buffer is searched again after
    // each one.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHead) {
            return false;
        }
        const long got = connection.Receive(buffer, sizeof(buffer));
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    std::string_view head(data.data(), headEnd);
    const auto lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    // The target lies between the first and last space. In "GET /a?x=1 HTTP/1.1" these are at 3
    // and 10, giving the six characters "/a?x=1" and the path "/a". With fewer than two spaces the
    // request is refused.
    const auto first = line.find(' ');
    const auto second = line.rfind(' ');
    if (first == std::string_view::npos || second == first) {
        return false;
    }
    request.method = std::string(line.substr(0, first));
    request.target = std::string(line.substr(first + 1, second - first - 1));
    request.version = std::string(line.substr(second + 1));
    request.path = request.target.substr(0, request.target.find('?'));

    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view header = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        const auto colon = header.find(':');
        if (colon == std::string_view::npos) {
            return false;
        }
        request.headers.emplace_back(std::string(Trim(header.substr(0, colon))),
                                     std::string(Trim(header.substr(colon + 1))));
    }
    // Bodies are read by Content-Length alone, so a request that uses a transfer encoding is
    // answered with 400.
    if (request.Header("Transfer-Encoding")) {
        return false;
    }
    std::size_t length = 0;
    if (const auto value = request.Header("Content-Length")) {
        try {
            length = std::stoul(*value);
        } catch (...) {
            return false;
        }
        if (length > kMaxBody) {
            return false;
        }
    }
    // The reads for the head may already have brought some or all of the body; it starts after the
    // four characters of the blank line.
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        const long got = connection.Receive(buffer, sizeof(buffer));
        if (got <= 0) {
            return false;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    // Drops bytes past the stated length. Without a Content-Length the body is therefore empty.
    request.body.resize(length);
    return true;
}

bool LocalHttpServer::Pause(std::chrono::milliseconds duration) {
    std::unique_lock guard(lock_);
    // wait_for releases the lock while it sleeps and returns the predicate's value, so true here
    // means that the full time passed without a stop.
    return !stopped_.wait_for(guard, duration, [this] { return stopping_; });
}

bool LocalHttpServer::WaitToAnswer(const Connection& connection, std::chrono::milliseconds delay,
                                   std::string_view path) {
    const auto deadline = std::chrono::steady_clock::now() + delay;
    for (;;) {
        // Rounded up so that the answer is never early: 0.4 ms left becomes a wait of 1 ms, where
        // truncation would give 0 and end the delay.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            std::lock_guard guard(lock_);
            return !stopping_;
        }
        // Stop() shuts the connection down, which wakes this wait as the client's hang-up does.
        pollfd watch{connection.fd, POLLRDHUP, 0};
        // Only the peer's closing is asked for, so further bytes from the client do not end the
        // wait. After a time-out or a signal the loop works out the remaining time again.
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            continue;
        }
        std::lock_guard guard(lock_);
        if (ready > 0 && !stopping_) {
            hangUps_.emplace_back(path);
        }
        return false;
    }
}

void LocalHttpServer::SendReply(Connection& connection, const Reply& reply, std::string_view path) {
    if (reply.delay.count() > 0 && !WaitToAnswer(connection, reply.delay, path)) {
        return;
    }
    if (reply.dropConnection) {
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                       (reply.reason.empty() ? std::string(Reason(reply.status)) : reply.reason) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else if (!reply.omitLength) {
        // States the full body size even when cutAfter will shorten it, so the client can tell
        // that bytes are missing.
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (!connection.SendAll(head)) {
        return;
    }
    // With a body of 10 bytes, cutAfter 6 and pieceSize 4, the limit is 6 and the loop sends
    // pieces of 4 and 2 bytes.
    const std::size_t limit = std::min(reply.body.size(), reply.cutAfter.value_or(reply.body.size()));
    const std::size_t piece = reply.pieceSize == 0 ? std::max<std::size_t>(limit, 1) : reply.pieceSize;
    for (std::size_t at = 0; at < limit; at += piece) {
        const std::string_view part = std::string_view(reply.body).substr(at, std::min(piece, limit - at));
        char size[32];
        // Chunk sizes are hexadecimal: a piece of 16 bytes is announced as "10".
        std::snprintf(size, sizeof(size), "%zx\r\n", part.size());
        if ((reply.chunked && !connection.SendAll(size)) || !connection.SendAll(part) ||
            (reply.chunked && !connection.SendAll("\r\n"))) {
            return;
        }
        // The pause also follows the last piece, and so delays the closing chunk or the end of the
        // connection.
        if (reply.pieceDelay.count() > 0 && !Pause(reply.pieceDelay)) {
            return;
        }
    }
    // The zero-length chunk marks a complete body. It is left out whenever cutAfter is set, even
    // at or beyond the body's size, so the client sees a broken transfer.
    if (reply.chunked && !reply.cutAfter) {
        connection.SendAll("0\r\n\r\n");
    }
}

}  // namespace ludo
