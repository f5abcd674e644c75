#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace ludo {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        const bool same =
            key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            });
        if (same) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace ludo
