/*
 * Splits an absolute URI into its parts and derives the port in use, the origin and the query
 * pairs from them. Parse cuts pieces off one shrinking view, in the order scheme, fragment, query,
 * authority, path, and gives no result as soon as a rule is broken. The parts are stored still
 * percent-encoded; QueryPairs decodes, and only after it has split the query.
 */
#include "platform/codec/Uri.h"

#include <cctype>
#include <charconv>

namespace ludo {
namespace {

// A digit or one of + - . counts only after the first character, so "h2" passes and "2h" does not.
bool IsSchemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0) {
        return true;
    }
    return !first && (std::isdigit(u) != 0 || c == '+' || c == '-' || c == '.');
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Gives -1 for a character that is no hex digit, which PercentDecode takes as a sign to leave the
// '%' as it stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up pass; as negative chars they would fall under the
        // 0x20 test and be refused.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '\\') {
            return std::nullopt;
        }
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(text[i], i == 0)) {
            return std::nullopt;
        }
    }
    Uri uri;
    uri.scheme = Lower(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut before the query because a '?' after the '#' belongs to the fragment:
    // "p#a?b" has the fragment "a?b" and no query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        uri.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        uri.hasAuthority = true;
        rest = rest.substr(2);
        // The query is already gone, so a slash inside it cannot be taken for the start of the
        // path: "//host?next=/a" has the host "host" and an empty path.
        const std::size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // The last '@' ends the user info, so in "a@b@host" the host is "host" and the user info
        // "a@b".
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
            uri.userInfo = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        std::string_view portText;
        if (authority.starts_with("[")) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            // The brackets stay in the host, which keeps the address's own colons apart from the
            // port: "[::1]:8080" gives the host "[::1]" and port 8080.
            uri.host = Lower(authority.substr(0, close + 1));
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') {
                    return std::nullopt;
                }
                portText = after.substr(1);
            }
        } else {
            // Splitting at the first colon makes an unbracketed address with several colons fail
            // below: "a:b:80" leaves the port text "b:80", which is no number.
            const std::size_t portColon = authority.find(':');
            uri.host = Lower(authority.substr(0, portColon));
            if (portColon != std::string_view::npos) {
                portText = authority.substr(portColon + 1);
            }
            if (uri.host.find_first_of("[]") != std::string::npos) {
                return std::nullopt;
            }
        }
        // An empty port text, as in "host:", counts as no port named and leaves port at -1.
        if (!portText.empty()) {
            int port = -1;
            const auto [end, error] =
                std::from_chars(portText.data(), portText.data() + portText.size(), port);
            // The whole text must be used up, so "80x" is refused; a number too big for an int is
            // reported through the error code.
            if (error != std::errc() || end != portText.data() + portText.size() || port < 0 ||
                port > 65535) {
                return std::nullopt;
            }
            uri.port = port;
        }
        if (uri.host.empty() && uri.IsHttp()) {
            return std::nullopt;
        }
    }
    uri.path = std::string(rest);
    return uri;
}

int Uri::EffectivePort() const {
    if (port >= 0) {
        return port;
    }
    if (scheme == "http") {
        return 80;
    }
    if (scheme == "https") {
        return 443;
    }
    return -1;
}

std::string Uri::Origin() const {
    // The host can be empty even for http, since a text without "//", such as "http:a", parses
    // with no authority.
    if (!IsHttp() || host.empty()) {
        return "";
    }
    return scheme + "://" + host + ":" + std::to_string(EffectivePort());
}

std::vector<std::pair<std::string, std::string>> Uri::QueryPairs() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        std::string_view part = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        // Decoding comes after the split, so an encoded '&' or '=' stays inside its value.
        // "a=1%262&&b" gives ("a", "1&2") and ("b", ""), the empty part between the two ampersands
        // being skipped. Only the first '=' separates, so "k=x=y" has the value "x=y".
        std::string key = PercentDecode(part.substr(0, equals), true);
        std::string value =
            equals == std::string_view::npos ? std::string() : PercentDecode(part.substr(equals + 1), true);
        pairs.emplace_back(std::move(key), std::move(value));
    }
    return pairs;
}

std::string Uri::PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text; a cut-off or malformed escape, such as "%4" at the
        // end or "%zz", is copied unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // The decoded byte is not looked at again, so "%2B" stays a plus even when
                // plusIsSpace is set, and "%2541" becomes "%41".
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return out;
}

std::string Uri::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high half of the byte comes first: 0xE9 is written as "%E9". A space becomes
            // "%20", not '+'.
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

}  // namespace ludo
