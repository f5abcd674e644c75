#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/AmqpSettings.h"

namespace ludo::devserver {

// A broker address as the command line gives it: amqp://user:password@host:port/vhost, or amqps:// for
// TLS. User, password and virtual host may be percent-encoded ("%2F" is a "/"); the port defaults to
// 5672 (5671 with TLS) and the virtual host to "/".
class AmqpUrl {
  public:
    static std::optional<AmqpSettings> Parse(std::string_view url, std::string& error);
    // The address without its password, for logs and the ready line.
    static std::string Redacted(const AmqpSettings& settings);
};

}  // namespace ludo::devserver
