/*
 * Serves HTTP on one numeric address through a libmicrohttpd daemon and passes each complete
 * request to a single handler. OnUri creates an Exchange, OnRequest is called repeatedly to fill
 * it and then answers, and OnCompleted frees it. The callbacks run on the daemon's own thread and
 * read the options and handler without a lock, so Start stops a running daemon before it replaces
 * them. Bodies over the size limit get a 413 and do not reach the handler.
 */
#include "platform/net/HttpListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/Log.h"

namespace ludo {

// One request on its way through the listener: made when its request line has come, filled while its
// headers and body arrive, freed when libmicrohttpd is done with it.
struct HttpListener::Exchange {
    HttpListenerRequest request;
    // Tells the first OnRequest call, which brings only the headers, from the later ones.
    bool started = false;
    bool tooLarge = false;
    // Set when an answer is about to be queued, so that no second one is queued for the same
    // request.
    bool answered = false;
};

// Static functions, as a C library needs, nested so that they can reach the listener's private
// options and handler.
class HttpListener::Callbacks {
  public:
    // Called before the headers are read. The pointer returned here comes back as `*state` in
    // OnRequest and OnCompleted, and the target is kept as it was sent, query included.
    static void* OnUri(void*, const char* uri, MHD_Connection* connection) {
        auto* exchange = new Exchange;
        exchange->request.target = uri != nullptr ? uri : "";
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        if (info != nullptr && info->client_addr != nullptr) {
            // Large enough for the text of either address family. For another family it stays
            // empty.
            char text[INET6_ADDRSTRLEN] = {};
            const sockaddr* address = info->client_addr;
            if (address->sa_family == AF_INET) {
                inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                          sizeof text);
            } else if (address->sa_family == AF_INET6) {
                inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                          sizeof text);
            }
            exchange->request.remoteAddress = text;
        }
        return exchange;
    }

    static void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        // The one place an Exchange is freed, for aborted requests as well as answered ones.
        delete static_cast<Exchange*>(*state);
        *state = nullptr;
    }

    static void OnLog(void*, const char* format, va_list args) {
        // Longer messages are cut to 511 characters plus the terminating zero.
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        Log::Warning("[HttpListener] " + text);
    }

    static MHD_Result OnHeader(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                               size_t valueSize) {
        auto* headers = static_cast<HttpHeaders*>(cls);
        // Copied by length, since the strings belong to the connection. A null value becomes an
        // empty one.
        headers->emplace_back(std::string(key, keySize),
                              std::string(value != nullptr ? value : "", valueSize));
        return MHD_YES;
    }

    // Called once with the headers, then for each piece of the body, and last with an upload size
    // of zero, when the answer is due.
    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char*, const char* method,
                                const char*, const char* upload, size_t* uploadSize, void** state) {
        auto* listener = static_cast<HttpListener*>(cls);
        auto* exchange = static_cast<Exchange*>(*state);
        if (exchange == nullptr) {
            return MHD_NO;
        }
        if (!exchange->started) {
            exchange->started = true;
            exchange->request.method = method != nullptr ? method : "";
            MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &OnHeader, &exchange->request.headers);
            // An early check on the announced size only. A body without this header, such as a
            // chunked one, passes here and is counted piece by piece below. With a limit of 1000,
            // a length of 1000 is accepted and 1001 refused.
            if (auto length = exchange->request.Header("Content-Length")) {
                char* end = nullptr;
                unsigned long long declared = std::strtoull(length->c_str(), &end, 10);
                exchange->tooLarge = declared > listener->options_.maxBodyBytes;
            }
            // Answered before the body comes, so that a client waiting on "100 Continue" never sends it.
            if (exchange->tooLarge) {
                exchange->answered = true;
                return Queue(connection, HttpListenerResponse::Text(413, "request body too large\n"));
            }
            return MHD_YES;
        }
        // Setting the size to zero tells libmicrohttpd that the whole piece was used; otherwise it
        // would offer the rest again.
        if (*uploadSize > 0) {
            if (!exchange->tooLarge && !exchange->answered) {
                // With a limit of 1000 and 900 bytes held, a piece of 200 would make 1100, so the
                // body is dropped and later pieces are discarded. The 413 waits for the final call
                // because an answer cannot be queued in the middle of an upload.
                if (exchange->request.body.size() + *uploadSize > listener->options_.maxBodyBytes) {
                    exchange->tooLarge = true;
                    exchange->request.body.clear();
                } else {
                    exchange->request.body.append(upload, *uploadSize);
                }
            }
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange->answered) {
            return MHD_YES;
        }
        exchange->answered = true;
        HttpListenerResponse answer;
        if (exchange->tooLarge) {
            answer = HttpListenerResponse::Text(413, "request body too large\n");
        } else {
            // An exception must not travel into the C library, so it becomes a 500. The handler
            // runs on the daemon's only thread, and a slow one holds up the other connections.
            try {
                answer = listener->handler_(exchange->request);
            } catch (const std::exception& error) {
                Log::Error(std::string("[HttpListener] handler failed: ") + error.what());
                answer = HttpListenerResponse::Text(500, "internal error\n");
            } catch (...) {
                Log::Error("[HttpListener] handler failed");
                answer = HttpListenerResponse::Text(500, "internal error\n");
            }
        }
        return Queue(connection, std::move(answer));
    }

  private:
    static MHD_Result Queue(MHD_Connection* connection, HttpListenerResponse answer) {
        MHD_Response* response = nullptr;
        // A descriptor takes precedence over the body. The response owns it and closes it once
        // created; if creation fails, it is closed here.
        if (answer.fileDescriptor >= 0) {
            response = MHD_create_response_from_fd64(answer.fileSize, answer.fileDescriptor);
            if (response == nullptr) {
                close(answer.fileDescriptor);
            }
        } else {
            // The body is copied because `answer` is gone before the data has been sent.
            response = MHD_create_response_from_buffer(answer.body.size(), answer.body.data(),
                                                       MHD_RESPMEM_MUST_COPY);
        }
        if (response == nullptr) {
            return MHD_NO;
        }
        for (const auto& [name, value] : answer.headers) {
            MHD_add_response_header(response, name.c_str(), value.c_str());
        }
        // A status outside 100 to 999, such as 0, is sent as 500.
        int status = answer.status >= 100 && answer.status <= 999 ? answer.status : 500;
        MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned int>(status), response);
        // Gives up only this function's reference; a queued response is kept by the connection
        // until it is sent.
        MHD_destroy_response(response);
        return queued;
    }
};

HttpListener::~HttpListener() {
    // The daemon holds a pointer to this object, so it has to end first.
    Stop();
}

bool HttpListener::Start(const Options& options, Handler handler, std::string* error) {
    Stop();
    options_ = options;
    handler_ = std::move(handler);
    auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const sockaddr* address = nullptr;
    unsigned int flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    // Only numeric addresses pass, so "localhost" is refused. IPv4 is tried first, then IPv6,
    // which needs its own daemon flag.
    if (inet_pton(AF_INET, options.address.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(options.port);
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (inet_pton(AF_INET6, options.address.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(options.port);
        address = reinterpret_cast<const sockaddr*>(&v6);
        flags |= MHD_USE_IPv6;
    } else {
        return fail("not a numeric IP address: " + options.address);
    }
    // The options are variadic and unchecked by the compiler: each value needs the exact type
    // libmicrohttpd reads, hence the cast, and the list must finish with MHD_OPTION_END.
    daemon_ = MHD_start_daemon(
        flags, options.port, nullptr, nullptr, &Callbacks::OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
        &Callbacks::OnLog, nullptr, MHD_OPTION_SOCK_ADDR, address, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned int>(options.readTimeout.count()), MHD_OPTION_CONNECTION_LIMIT,
        options.connectionLimit, MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::OnUri, nullptr,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, nullptr, MHD_OPTION_END);
    if (daemon_ == nullptr) {
        return fail("cannot listen on " + options.address + ":" + std::to_string(options.port));
    }
    // When port 0 is asked for, the system picks one, and this is how the real number is learned.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : options.port;
    return true;
}

void HttpListener::Stop() {
    if (daemon_ != nullptr) {
        // Waits for the daemon's thread, so no callback runs afterwards. For the same reason the
        // handler must not call it.
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
        port_ = 0;
    }
}

std::string HttpListener::BaseUrl() const {
    bool v6 = options_.address.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + options_.address + "]" : options_.address) + ":" + std::to_string(port_);
}

}  // namespace ludo
