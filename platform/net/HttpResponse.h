#pragma once

#include "platform/net/HttpRequest.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ludo {

// What went wrong with a request, for callers that react differently to different failures.
enum class HttpError {
    None,
    InvalidRequest,  // bad URL or header, refused before anything was sent
    CannotResolve,   // the host name did not resolve
    CannotConnect,   // refused or unreachable
    Timeout,         // the request's time-out, the connect limit or the stall limit ran out
    Tls,             // the TLS handshake or the certificate check failed
    Transfer,        // the connection broke or the answer was not valid HTTP
    TooLarge,        // the body passed the request's size limit
    HttpStatus,      // an answer with status 400 or above
    File,            // a download could not write its file
    Decode,          // a downloaded picture could not be decoded
    Cancelled,
};

// The outcome of one request. `error` is empty exactly when the request succeeded; otherwise it is the
// short text a player or a log line may see ("HTTP/1.1 401 Unauthorized", "Cannot connect to
// destination host"), and `detail` carries libcurl's longer explanation for the logs.
struct HttpResponse {
    // An answer arrived from the server, whatever its status.
    bool transportOk = false;
    long status = 0;
    std::string statusLine;
    HttpHeaders headers;
    std::string body;
    HttpError errorKind = HttpError::None;
    std::string error;
    std::string detail;
    std::string effectiveUrl;
    std::chrono::microseconds elapsed{0};

    bool Ok() const { return errorKind == HttpError::None; }

    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace ludo
