#include "devserver/AmqpUrl.h"

#include <charconv>

namespace ludo::devserver {
namespace {

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        int value = 0;
        auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

}  // namespace

std::optional<AmqpSettings> AmqpUrl::Parse(std::string_view url, std::string& error) {
    AmqpSettings settings;
    std::string_view rest;
    if (url.substr(0, 7) == "amqp://") {
        settings.tls = false;
        settings.port = 5672;
        rest = url.substr(7);
    } else if (url.substr(0, 8) == "amqps://") {
        settings.tls = true;
        settings.port = 5671;
        rest = url.substr(8);
    } else {
        error = "the broker address must start with amqp:// or amqps://";
        return std::nullopt;
    }
    std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        std::string_view credentials = authority.substr(0, at);
        authority = authority.substr(at + 1);
        std::size_t colon = credentials.find(':');
        auto user = PercentDecoded(credentials.substr(0, colon));
        auto password = PercentDecoded(colon == std::string_view::npos ? "" : credentials.substr(colon + 1));
        if (!user || !password) {
            error = "bad percent-encoding in the broker user or password";
            return std::nullopt;
        }
        settings.user = *user;
        settings.password = *password;
    } else {
        settings.user = "guest";
        settings.password = "guest";
    }
    std::size_t colon = authority.rfind(':');
    std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        int value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = "bad broker port";
            return std::nullopt;
        }
        settings.port = value;
    }
    if (host.empty()) {
        error = "the broker address has no host";
        return std::nullopt;
    }
    settings.host = std::string(host);
    if (!path.empty()) {
        auto vhost = PercentDecoded(path);
        if (!vhost) {
            error = "bad percent-encoding in the virtual host";
            return std::nullopt;
        }
        settings.virtualHost = *vhost;
    }
    return settings;
}

std::string AmqpUrl::Redacted(const AmqpSettings& settings) {
    std::string vhost = settings.virtualHost == "/" ? "" : settings.virtualHost;
    return std::string(settings.tls ? "amqps://" : "amqp://") + settings.user + "@" + settings.host + ":" +
           std::to_string(settings.port) + "/" + vhost;
}

}  // namespace ludo::devserver
