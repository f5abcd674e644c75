#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludo {

// An absolute URI split into its parts (RFC 3986), strictly: a text with spaces, control characters or
// backslashes, a bad port or an empty host after "//" is no URI at all, so that two parsers can never
// read one address two ways. The scheme and the host are lower-cased.
struct Uri {
    std::string scheme;
    bool hasAuthority = false;
    std::string userInfo;
    std::string host;
    // -1 when the address names none.
    int port = -1;
    std::string path;
    std::string query;
    std::string fragment;

    static std::optional<Uri> Parse(std::string_view text);

    // The port in use: the one named, else 80 for http and 443 for https, else -1.
    int EffectivePort() const;
    bool IsHttp() const { return scheme == "http" || scheme == "https"; }
    // "scheme://host:port" with the port always written, for http and https addresses; "" otherwise.
    // Two addresses are of one origin exactly when these are equal.
    std::string Origin() const;

    // The query's key/value pairs in order, each percent-decoded ('+' as a space). A pair without '='
    // has an empty value.
    std::vector<std::pair<std::string, std::string>> QueryPairs() const;

    static std::string PercentDecode(std::string_view text, bool plusIsSpace);
    // Every byte outside the unreserved set written as %XX.
    static std::string PercentEncode(std::string_view text);
};

}  // namespace ludo
