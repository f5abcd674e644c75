#include "platform/net/HttpListenerRequest.h"

#include <strings.h>

namespace ludo {

std::string_view HttpListenerRequest::Path() const {
    std::string_view path = target;
    return path.substr(0, path.find('?'));
}

std::optional<std::string> HttpListenerRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace ludo
