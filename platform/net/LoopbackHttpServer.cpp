#include "platform/net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace ludo {
namespace {

constexpr int kTickMs = 100;
constexpr std::size_t kReadChunk = 16 * 1024;

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The Date header's value; formatted again only when the second changes.
class DateText {
  public:
    const std::string& Now() {
        const std::time_t now = std::time(nullptr);
        if (now != second_) {
            second_ = now;
            static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            std::tm parts{};
            gmtime_r(&now, &parts);
            char text[64];
            std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                          parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                          parts.tm_min, parts.tm_sec);
            text_ = text;
        }
        return text_;
    }

  private:
    std::time_t second_ = -1;
    std::string text_;
};

}  // namespace

std::string_view LoopbackHttpServer::Request::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameNoCase(key, name)) {
            return value;
        }
    }
    return {};
}

std::string_view LoopbackHttpServer::Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "";
    }
}

// The server's thread and everything it owns: the listening socket, the connections and their state.
class LoopbackHttpServer::Loop {
  public:
    Loop(Options options, Handler handler, int listenFd)
        : options_(std::move(options)), handler_(std::move(handler)), listen_(listenFd) {}

    ~Loop() {
        for (auto& [fd, connection] : connections_) {
            CloseFile(connection);
            ::close(fd);
        }
        for (int fd : {listen_, wake_, epoll_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    bool Prepare(std::string& error) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll_ < 0 || wake_ < 0 || !Watch(listen_, EPOLLIN) || !Watch(wake_, EPOLLIN)) {
            error = std::string("cannot poll: ") + std::strerror(errno);
            return false;
        }
        return true;
    }

    void Run() {
        epoll_event events[64];
        while (!stopping_) {
            const int count = ::epoll_wait(epoll_, events, 64, kTickMs);
            const double now = Now();
            for (int i = 0; i < count && !stopping_; ++i) {
                const int fd = events[i].data.fd;
                if (fd == wake_) {
                    stopping_ = true;
                } else if (fd == listen_) {
                    AcceptAll(now);
                } else {
                    Serve(fd, events[i].events, now);
                }
            }
            Expire(Now());
            if (acceptPaused_ && count == 0) {
                acceptPaused_ = false;
                Rewatch(listen_, EPOLLIN);
            }
        }
    }

    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t wrote = ::write(wake_, &one, sizeof one);
    }

  private:
    enum class State { WaitingHead, Writing };

    struct Connection {
        int fd = -1;
        std::string client;
        State state = State::WaitingHead;
        std::string in;
        // Bytes of a request body still to be read and dropped before the next head.
        std::uint64_t bodyLeft = 0;
        // When the wait for the current head began, for the choice of whom to close under pressure; the
        // order of admission breaks ties.
        double waitingSince = 0;
        std::uint64_t serial = 0;
        double deadline = 0;
        bool headStarted = false;
        // The answer on its way out: the pieces, how far they are sent, then the file's part.
        std::string front;
        std::shared_ptr<const std::string> lines;
        std::string back;
        std::shared_ptr<const std::string> body;
        std::size_t sent = 0;
        int file = -1;
        off_t fileOffset = 0;
        std::uint64_t fileLeft = 0;
        bool closeAfter = false;
        bool peerGone = false;
    };

    double Now() const { return options_.clock ? options_.clock() : SteadySeconds(); }
    double Seconds(std::chrono::milliseconds span) const { return static_cast<double>(span.count()) / 1000; }

    bool Watch(int fd, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
    }

    void Rewatch(int fd, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
    }

    static std::string PeerOf(int fd) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        char text[INET6_ADDRSTRLEN] = {};
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            if (address.ss_family == AF_INET) {
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
            } else if (address.ss_family == AF_INET6) {
                ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text,
                            sizeof text);
            }
        }
        return text;
    }

    void AcceptAll(double now) {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE) {
                    // Out of descriptors: an idle connection makes room, or the queue waits a tick.
                    if (!CloseLongestWaiting({})) {
                        acceptPaused_ = true;
                        Rewatch(listen_, 0);
                        return;
                    }
                    continue;
                }
                return;
            }
            Admit(fd, now);
        }
    }

    void Admit(int fd, double now) {
        Connection connection;
        connection.fd = fd;
        connection.client = PeerOf(fd);
        const std::size_t fromClient = perClient_[connection.client];
        if (fromClient >= options_.maxPerClient && !CloseLongestWaiting(connection.client)) {
            ::close(fd);
            return;
        }
        if (connections_.size() >= options_.maxConnections && !CloseLongestWaiting({})) {
            ::close(fd);
            return;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connection.waitingSince = now;
        connection.serial = ++admitted_;
        connection.deadline = now + Seconds(options_.headTimeout);
        if (!Watch(fd, EPOLLIN)) {
            ::close(fd);
            return;
        }
        ++perClient_[connection.client];
        connections_.emplace(fd, std::move(connection));
    }

    // Closes the connection (of `client`, or of anyone when empty) that has waited longest for a head;
    // false when every one is busy with an answer.
    bool CloseLongestWaiting(const std::string& client) {
        Connection* oldest = nullptr;
        for (auto& [fd, connection] : connections_) {
            if (connection.state != State::WaitingHead || (!client.empty() && connection.client != client)) {
                continue;
            }
            if (oldest == nullptr || connection.waitingSince < oldest->waitingSince ||
                (connection.waitingSince == oldest->waitingSince && connection.serial < oldest->serial)) {
                oldest = &connection;
            }
        }
        if (oldest == nullptr) {
            return false;
        }
        Close(oldest->fd);
        return true;
    }

    void Close(int fd) {
        const auto found = connections_.find(fd);
        if (found == connections_.end()) {
            return;
        }
        CloseFile(found->second);
        if (auto count = perClient_.find(found->second.client);
            count != perClient_.end() && --count->second == 0) {
            perClient_.erase(count);
        }
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        connections_.erase(found);
    }

    static void CloseFile(Connection& connection) {
        if (connection.file >= 0) {
            ::close(connection.file);
            connection.file = -1;
        }
    }

    void Expire(double now) {
        std::vector<int> late;
        for (const auto& [fd, connection] : connections_) {
            if (now >= connection.deadline) {
                late.push_back(fd);
            }
        }
        for (int fd : late) {
            Close(fd);
        }
    }

    void Serve(int fd, std::uint32_t events, double now) {
        auto found = connections_.find(fd);
        if (found == connections_.end()) {
            return;
        }
        Connection& connection = found->second;
        if ((events & EPOLLERR) != 0) {
            Close(fd);
            return;
        }
        if (connection.state == State::Writing) {
            if (!Write(connection, now) || !Handle(connection, now)) {
                return;
            }
        } else {
            // A client that has said all it will still gets the answers to what it sent.
            connection.peerGone = !Read(connection) || connection.peerGone;
            if (!Handle(connection, now)) {
                return;
            }
        }
        if (connection.peerGone && connection.state == State::WaitingHead) {
            Close(fd);
        }
    }

    // Reads what has arrived; false when the peer will send nothing more.
    bool Read(Connection& connection) {
        char buffer[kReadChunk];
        for (;;) {
            const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                connection.in.append(buffer, static_cast<std::size_t>(got));
                if (connection.in.size() > options_.maxHeadBytes + kReadChunk && connection.bodyLeft == 0) {
                    return true;
                }
                continue;
            }
            if (got == 0) {
                return false;
            }
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
    }

    // Works through the bytes received: drops a body, answers each complete head in turn. False when
    // the connection was closed on the way.
    bool Handle(Connection& connection, double now) {
        while (connection.state == State::WaitingHead) {
            if (connection.bodyLeft > 0) {
                const std::size_t drop = static_cast<std::size_t>(
                    std::min<std::uint64_t>(connection.bodyLeft, connection.in.size()));
                connection.in.erase(0, drop);
                connection.bodyLeft -= drop;
                if (connection.bodyLeft > 0) {
                    return true;
                }
            }
            if (connection.in.empty()) {
                return true;
            }
            if (!connection.headStarted) {
                // The head must now be complete within the head time, however slowly it comes.
                connection.headStarted = true;
                connection.deadline = std::min(connection.deadline, now + Seconds(options_.headTimeout));
            }
            const std::size_t end = connection.in.find("\r\n\r\n");
            if (end == std::string::npos || end + 4 > options_.maxHeadBytes) {
                if (connection.in.size() > options_.maxHeadBytes) {
                    return Refuse(connection, 431, now);
                }
                return true;
            }
            const std::string head = connection.in.substr(0, end + 2);
            connection.in.erase(0, end + 4);
            if (!Respond(connection, head, now)) {
                return false;
            }
        }
        return true;
    }

    bool Refuse(Connection& connection, int status, double now) {
        Answer answer;
        answer.status = status;
        answer.body = std::make_shared<const std::string>(std::string(Reason(status)) + "\n");
        answer.headerLines = std::make_shared<const std::string>("Content-Type: text/plain\r\n");
        connection.in.clear();
        connection.bodyLeft = 0;
        return Send(connection, std::move(answer), true, now);
    }

    // Reads one head ("line\r\n" each, the last line's break included) and answers it.
    bool Respond(Connection& connection, const std::string& head, double now) {
        Request request;
        std::string_view rest(head);
        const auto lineEnd = rest.find("\r\n");
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(lineEnd + 2);
        const auto firstSpace = line.find(' ');
        const auto lastSpace = line.rfind(' ');
        if (firstSpace == std::string_view::npos || firstSpace == lastSpace || firstSpace == 0) {
            return Refuse(connection, 400, now);
        }
        request.method = line.substr(0, firstSpace);
        request.target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
        const std::string_view version = line.substr(lastSpace + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0") {
            return Refuse(connection, version.starts_with("HTTP/") ? 505 : 400, now);
        }
        while (!rest.empty()) {
            const auto end = rest.find("\r\n");
            const std::string_view field = rest.substr(0, end);
            rest.remove_prefix(end + 2);
            const auto colon = field.find(':');
            if (colon == std::string_view::npos || colon == 0 || field.front() == ' ' ||
                field.front() == '\t') {
                return Refuse(connection, 400, now);
            }
            request.headers.emplace_back(std::string(field.substr(0, colon)),
                                         std::string(Trim(field.substr(colon + 1))));
        }
        std::uint64_t length = 0;
        if (!BodyLength(request, length)) {
            return Refuse(connection, request.Header("Transfer-Encoding").empty() ? 400 : 501, now);
        }
        if (length > options_.maxBodyBytes) {
            return Refuse(connection, 413, now);
        }
        connection.bodyLeft = length;
        const bool close = version == "HTTP/1.0" || SameNoCase(request.Header("Connection"), "close");
        Answer answer;
        try {
            answer = handler_(request);
        } catch (...) {
            Log::Error("[LoopbackHttpServer] the handler failed");
            answer = Answer{};
            answer.status = 500;
        }
        return Send(connection, std::move(answer), close, now);
    }

    // The announced body length; false for a body this server does not read (chunked) or a bad length.
    static bool BodyLength(const Request& request, std::uint64_t& length) {
        if (!request.Header("Transfer-Encoding").empty()) {
            return false;
        }
        bool seen = false;
        for (const auto& [name, value] : request.headers) {
            if (!SameNoCase(name, "Content-Length")) {
                continue;
            }
            std::uint64_t parsed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
                (seen && parsed != length)) {
                return false;
            }
            seen = true;
            length = parsed;
        }
        return true;
    }

    // Puts the answer on its way; false when the connection was closed (after the answer, or failing).
    bool Send(Connection& connection, Answer answer, bool close, double now) {
        const std::uint64_t length =
            answer.fd >= 0 ? answer.fileSize : (answer.body ? answer.body->size() : 0);
        const int status = answer.status >= 100 && answer.status <= 999 ? answer.status : 500;
        connection.front.clear();
        connection.front += "HTTP/1.1 ";
        connection.front += std::to_string(status);
        connection.front += ' ';
        connection.front += Reason(status);
        connection.front += "\r\nDate: ";
        connection.front += date_.Now();
        connection.front += "\r\n";
        connection.lines = std::move(answer.headerLines);
        connection.back = "Content-Length: " + std::to_string(length) + "\r\n";
        if (close) {
            connection.back += "Connection: close\r\n";
        }
        connection.back += "\r\n";
        connection.body = answer.bodyWanted && answer.fd < 0 ? std::move(answer.body) : nullptr;
        connection.sent = 0;
        CloseFile(connection);
        if (answer.fd >= 0 && answer.bodyWanted) {
            connection.file = answer.fd;
            connection.fileOffset = 0;
            connection.fileLeft = answer.fileSize;
        } else if (answer.fd >= 0) {
            ::close(answer.fd);
        }
        connection.closeAfter = close;
        connection.state = State::Writing;
        connection.deadline = now + Seconds(options_.idleTimeout);
        return Write(connection, now);
    }

    // Sends what it can of the answer; false when the connection was closed. The connection is back to
    // waiting for a head once the whole answer is out.
    bool Write(Connection& connection, double now) {
        const int fd = connection.fd;
        const std::string* pieces[] = {&connection.front, connection.lines.get(), &connection.back,
                                       connection.body.get()};
        for (;;) {
            iovec parts[4];
            std::size_t count = 0;
            std::size_t skip = connection.sent;
            for (const std::string* piece : pieces) {
                if (piece == nullptr || piece->empty()) {
                    continue;
                }
                if (skip >= piece->size()) {
                    skip -= piece->size();
                    continue;
                }
                parts[count].iov_base = const_cast<char*>(piece->data() + skip);
                parts[count].iov_len = piece->size() - skip;
                skip = 0;
                ++count;
            }
            if (count == 0) {
                break;
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = count;
            const ssize_t wrote = ::sendmsg(fd, &message, MSG_NOSIGNAL);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Rewatch(fd, EPOLLOUT);
                return true;
            }
            if (wrote < 0) {
                Close(fd);
                return false;
            }
            connection.sent += static_cast<std::size_t>(wrote);
            connection.deadline = now + Seconds(options_.idleTimeout);
        }
        while (connection.fileLeft > 0) {
            const std::size_t piece =
                static_cast<std::size_t>(std::min<std::uint64_t>(connection.fileLeft, 1 << 20));
            const ssize_t wrote = ::sendfile(fd, connection.file, &connection.fileOffset, piece);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Rewatch(fd, EPOLLOUT);
                return true;
            }
            if (wrote <= 0) {
                // The file is shorter than when it was opened, or the peer went: this answer cannot end.
                Close(fd);
                return false;
            }
            connection.fileLeft -= static_cast<std::uint64_t>(wrote);
            connection.deadline = now + Seconds(options_.idleTimeout);
        }
        return Finish(connection, now);
    }

    bool Finish(Connection& connection, double now) {
        CloseFile(connection);
        connection.lines.reset();
        connection.body.reset();
        if (connection.closeAfter) {
            ::shutdown(connection.fd, SHUT_WR);
            Close(connection.fd);
            return false;
        }
        connection.state = State::WaitingHead;
        connection.headStarted = false;
        connection.waitingSince = now;
        connection.serial = ++admitted_;
        connection.deadline = now + Seconds(options_.idleTimeout);
        Rewatch(connection.fd, EPOLLIN);
        return true;
    }

    Options options_;
    Handler handler_;
    int listen_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    bool stopping_ = false;
    bool acceptPaused_ = false;
    std::uint64_t admitted_ = 0;
    std::map<int, Connection> connections_;
    std::map<std::string, std::size_t> perClient_;
    DateText date_;
};

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

namespace {

// A listening socket on `address`:`port`, or -1 with the reason in `error`.
int Listen(const std::string& address, std::uint16_t port, std::string& error) {
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* where = nullptr;
    socklen_t length = 0;
    int family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        where = reinterpret_cast<const sockaddr*>(&v4);
        length = sizeof v4;
    } else if (::inet_pton(AF_INET6, address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        where = reinterpret_cast<const sockaddr*>(&v6);
        length = sizeof v6;
        family = AF_INET6;
    } else {
        error = "not a numeric IP address: " + address;
        return -1;
    }
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, where, length) != 0 || ::listen(fd, 1024) != 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

std::uint16_t BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

bool LoopbackHttpServer::Start(Options options, Handler handler, std::string* error) {
    Stop();
    std::string why;
    int fd = options.preferredPort != 0 ? Listen(options.address, options.preferredPort, why) : -1;
    if (fd < 0) {
        fd = Listen(options.address, 0, why);
    }
    if (fd < 0) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    const std::uint16_t port = BoundPort(fd);
    auto loop = std::make_unique<Loop>(std::move(options), std::move(handler), fd);
    if (!loop->Prepare(why)) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    }
    loop_ = std::move(loop);
    port_ = port;
    thread_ = std::thread([loop = loop_.get()] { loop->Run(); });
    return true;
}

void LoopbackHttpServer::Stop() {
    if (thread_.joinable()) {
        loop_->Wake();
        thread_.join();
    }
    loop_.reset();
    port_ = 0;
}

}  // namespace ludo
