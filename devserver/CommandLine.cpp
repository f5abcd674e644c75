#include "devserver/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "devserver/AmqpUrl.h"

namespace ludo::devserver {
namespace {

constexpr std::string_view kDefaultAmqp = "amqp://guest:guest@127.0.0.1:5672/";

// The options that take a value; every other word of the command line is a flag or a mistake.
constexpr std::string_view kValueOptions[] = {
    "--amqp",  "--ca",    "--exchange", "--http", "--broker-auth",   "--templates", "--seed",
    "--speed", "--lobby", "--bot-wait", "--data", "--result-window", "--loops",     "--amqp-node"};

bool TakesValue(std::string_view arg) {
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), arg) != std::end(kValueOptions);
}

std::optional<double> Number(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// ADDR:PORT of a listener (--http, --broker-auth): a numeric address, an IPv6 one in brackets.
bool ParseListen(std::string_view option, std::string_view text, std::string& address, std::uint16_t& port,
                 std::string& error) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        error = std::string(option) + " wants ADDR:PORT, for example 127.0.0.1:8080";
        return false;
    }
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    std::string_view digits = text.substr(colon + 1);
    int value = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (host.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0 ||
        value > 65535) {
        error = std::string(option) + " wants ADDR:PORT with a numeric address and a port 0 to 65535";
        return false;
    }
    address = std::string(host);
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

std::string_view CommandLine::Usage() {
    return "usage: ludo-devserver [OPTIONS]\n\n"
           "The reference game server: pools, tables, bots and the rules of devserver/RULES.md over the "
           "game\n"
           "broker, and the REST and dev endpoints over HTTP. When it is ready it prints one JSON line on\n"
           "standard output ({\"ready\": true, \"http\": ...}); SIGINT or SIGTERM stop it.\n\n"
           "options:\n"
           "  --amqp URL         the broker, amqp:// or amqps://user:password@host:port/vhost\n"
           "                     (default amqp://guest:guest@127.0.0.1:5672/)\n"
           "  --amqp-node HOST:PORT\n"
           "                     a further node of the broker's cluster, with the user of --amqp (may be\n"
           "                     given again); after a lost connection the server tries the next node\n"
           "  --ca FILE          a certificate authority to trust for amqps:// besides the system's\n"
           "  --exchange NAME    the game exchange (default Ludo_Quorvel)\n"
           "  --http ADDR:PORT   where the REST side listens (default 127.0.0.1:0, a free port)\n"
           "  --broker-auth ADDR:PORT\n"
           "                     where the broker's HTTP authorisation backend asks who may log in, bind\n"
           "                     and publish (default 127.0.0.1:15680; see devserver/README.md)\n"
           "  --templates FILE   the settings file: pool templates and versions (default: built in)\n"
           "  --seed N           derive table ids, dice seeds and bot pauses from N, for games that replay\n"
           "  --speed X          run every server timer X times faster (default 1); the times it sends are\n"
           "                     real seconds\n"
           "  --bot-wait SECONDS how long a pool waits before bots fill it (default 10)\n"
           "  --lobby DIR        the web lobby to pack into the web content archive (default: the sample\n"
           "                     lobby of the source tree; \"\" serves none)\n"
           "  --data DIR         keep the users and their wallets in DIR/ludo.sqlite (default: a temporary\n"
           "                     folder that goes when the server stops)\n"
           "  --result-window SECONDS\n"
           "                     how long a finished table still answers for its result, in real seconds\n"
           "                     (default 600)\n"
           "  --loops N          game loops that share the tables, a thread each (default: one per core)\n"
           "  --quiet            do not log every table event\n"
           "  --help             this text\n";
}

std::optional<CommandLine::Parsed> CommandLine::Parse(std::span<const std::string_view> args,
                                                      std::string& error) {
    Parsed parsed;
    DevServer::Config& config = parsed.config;
    std::string amqp(kDefaultAmqp);
    std::string caFile;
    std::string templates;
    std::vector<std::pair<std::string, int>> otherNodes;
    config.options.loops = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            return parsed;
        }
        if (arg == "--quiet") {
            config.options.logEvents = false;
            continue;
        }
        if (!TakesValue(arg)) {
            error = arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                         : "unexpected argument '" + std::string(arg) + "'";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        std::string_view value = args[++i];
        if (arg == "--amqp") {
            amqp = std::string(value);
        } else if (arg == "--amqp-node") {
            std::string host;
            std::uint16_t port = 0;
            if (!ParseListen(arg, value, host, port, error) || port == 0) {
                error = "--amqp-node wants HOST:PORT with a port 1 to 65535";
                return std::nullopt;
            }
            otherNodes.emplace_back(host, port);
        } else if (arg == "--ca") {
            caFile = std::string(value);
        } else if (arg == "--exchange") {
            if (value.empty() || value.size() > 255) {
                error = "--exchange wants a name of 1 to 255 characters";
                return std::nullopt;
            }
            config.exchange = std::string(value);
        } else if (arg == "--http") {
            if (!ParseListen(arg, value, config.httpAddress, config.httpPort, error)) {
                return std::nullopt;
            }
        } else if (arg == "--broker-auth") {
            if (!ParseListen(arg, value, config.brokerAuthAddress, config.brokerAuthPort, error)) {
                return std::nullopt;
            }
        } else if (arg == "--templates") {
            templates = std::string(value);
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "--seed wants a whole number";
                return std::nullopt;
            }
            config.options.seed = seed;
        } else if (arg == "--speed") {
            auto speed = Number(value);
            if (!speed || *speed <= 0 || *speed > 10000) {
                error = "--speed wants a number above 0 and at most 10000";
                return std::nullopt;
            }
            config.speed = *speed;
        } else if (arg == "--lobby") {
            config.lobbyFolder = std::string(value);
        } else if (arg == "--data") {
            if (value.empty()) {
                error = "--data wants a folder";
                return std::nullopt;
            }
            config.dataFolder = std::string(value);
        } else if (arg == "--result-window") {
            auto window = Number(value);
            if (!window || *window < 0 || *window > 86400) {
                error = "--result-window wants a number of seconds from 0 to 86400";
                return std::nullopt;
            }
            config.options.resultWindow = *window;
        } else if (arg == "--loops") {
            int loops = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), loops);
            if (ec != std::errc() || end != value.data() + value.size() || loops < 1 || loops > 256) {
                error = "--loops wants a whole number from 1 to 256";
                return std::nullopt;
            }
            config.options.loops = loops;
        } else if (arg == "--bot-wait") {
            auto wait = Number(value);
            if (!wait || *wait < 0 || *wait > 86400) {
                error = "--bot-wait wants a number of seconds from 0 to 86400";
                return std::nullopt;
            }
            config.options.botWait = *wait;
        }
    }
    auto settings = AmqpUrl::Parse(amqp, error);
    if (!settings) {
        error = "--amqp: " + error;
        return std::nullopt;
    }
    config.amqp = *settings;
    config.amqp.caFile = caFile;
    config.amqp.otherNodes = std::move(otherNodes);
    // The server is the one everybody waits for after a broker restart: it tries every second.
    config.amqp.recoveryInterval = std::chrono::seconds(1);
    if (!templates.empty()) {
        auto loaded = ServerSettings::Load(templates, error);
        if (!loaded) {
            return std::nullopt;
        }
        config.settings = std::move(*loaded);
    }
    return parsed;
}

}  // namespace ludo::devserver
