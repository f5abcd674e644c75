#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "devserver/DevServer.h"

namespace ludo::devserver {

// The command line of ludo-devserver.
class CommandLine {
  public:
    struct Parsed {
        bool help = false;
        DevServer::Config config;
    };

    // Nothing, with the reason in `error`, for a command line that cannot be used.
    static std::optional<Parsed> Parse(std::span<const std::string_view> args, std::string& error);
    static std::string_view Usage();
};

}  // namespace ludo::devserver
