#pragma once

#include <cstdint>
#include <string>

#include "platform/net/HttpRequest.h"

namespace ludo {

// What a handler of HttpListener answers: a status, headers and either a body or an open file.
struct HttpListenerResponse {
    int status = 200;
    HttpHeaders headers;
    std::string body;
    // A file to send instead of the body, `fileSize` bytes from its start. The listener takes the
    // descriptor over and closes it once the answer is sent (or could not be).
    int fileDescriptor = -1;
    std::uint64_t fileSize = 0;

    static HttpListenerResponse Text(int status, std::string body,
                                     std::string contentType = "text/plain; charset=utf-8");
    static HttpListenerResponse Json(int status, std::string body);
    // Opens `path` for reading; a 404 when it cannot be opened.
    static HttpListenerResponse File(const std::string& path, std::string contentType);
};

}  // namespace ludo
