#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"

namespace ludo {

// One request as HttpListener hands it to its handler.
struct HttpListenerRequest {
    std::string method;
    // The request target exactly as sent: path and query with their escapes kept ("/a%20b?x=%2F").
    std::string target;
    // In the order they arrived, names as the client wrote them.
    HttpHeaders headers;
    std::string body;
    std::string remoteAddress;

    // The target without its query.
    std::string_view Path() const;
    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace ludo
