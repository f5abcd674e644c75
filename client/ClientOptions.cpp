/*
 * Turns the client's command line into one ClientOptions value, or into an error text and no
 * value. Parse walks the arguments once, left to right: plain switches and text options are stored
 * through maps of pointers into the result, while size, seconds and environment go through a
 * converter that checks them first. The first bad argument ends the walk. Options are checked one
 * at a time, so combinations of them are not judged here.
 */
#include "client/ClientOptions.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <map>

#include "lobby/ProcessDeepLinkMngr.h"
#include "platform/codec/Uri.h"

namespace {

// Reads WIDTHxHEIGHT, splitting at the first 'x'. Both numbers must fill their part exactly and
// lie in 16 to 8192, so 540x960 gives 540 and 960, while 540x960x2, 540x and 8x960 are refused. On
// a refusal width or height may already be overwritten, so the caller must drop them.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto w = std::from_chars(begin, begin + x, width);
    auto h = std::from_chars(begin + x + 1, end, height);
    // The end pointers are compared because from_chars stops quietly at the first character it
    // cannot use: for 540x96a it reports success with 96.
    return w.ec == std::errc{} && w.ptr == begin + x && h.ec == std::errc{} && h.ptr == end && width >= 16 &&
           height >= 16 && width <= 8192 && height <= 8192;
}

// Accepts a decimal number that uses up the whole text, so 2.5 passes and 5s does not. Zero and
// negative numbers are refused; 0 is what the field holds when no --exit-after was given.
bool ParseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, seconds);
    return result.ec == std::errc{} && result.ptr == end && seconds > 0;
}

}  // namespace

// Fills a local ClientOptions and returns it only when the whole command line was understood, so a
// caller never sees half-read options. On success error is left untouched.
std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ClientOptions options;
    // The pointers lead into the local options above, so both maps are good only within this call.
    // A new switch needs its field, a row here and a line in Usage.
    const std::map<std::string, bool*> flags = {
        {"--headless", &options.headless},
        {"--debug", &options.debug},
        {"--control", &options.control},
        {"--autoplay", &options.autoplay},
        {"--progress", &options.progress},
        {"--help", &options.help},
        {"-h", &options.help},
    };
    const std::map<std::string, std::string*> files = {
        {"--launch", &options.launchFile},
        {"--user", &options.userFile},
        {"--data-dir", &options.dataDir},
        {"--rest-host", &options.restHost},
        {"--trace", &options.traceFile},
        {"--screenshot", &options.screenshotFile},
        {"--tournament", &options.tournamentFile},
        {"--replay", &options.replayFile},
        {"--board-screenshot", &options.boardScreenshotFile},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        // These three have a value that must be converted, so they are not in the map of text
        // options; each needs its own branch below.
        const bool takesValue =
            files.contains(arg) || arg == "--size" || arg == "--exit-after" || arg == "--environment";
        if (!takesValue && !arg.starts_with('-')) {
            // The desktop starts the client with a link of its scheme; no other address is opened.
            const auto link = ludo::Uri::Parse(arg);
            // A second link is an error, since appLink holds just one.
            if (!link || link->scheme != ProcessDeepLinkMngr::kScheme || !options.appLink.empty()) {
                error = "'" + arg + "' is not a link of the app (" + ProcessDeepLinkMngr::kScheme + "://...)";
                return std::nullopt;
            }
            options.appLink = arg;
            continue;
        }
        if (!takesValue) {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
        // An empty value counts as missing. A value may begin with a dash, so '--trace -' works,
        // and '--trace --debug' takes --debug as the file name.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = "option '" + arg + "' needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (auto file = files.find(arg); file != files.end()) {
            *file->second = value;
        } else if (arg == "--environment") {
            const auto environment = EnvironmentNamed(value);
            if (!environment) {
                error = "--environment wants DevLocal, DevLive, Staging or Production, not '" + value + "'";
                return std::nullopt;
            }
            options.environment = *environment;
        } else if (arg == "--size") {
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, for example 540x960, not '" + value + "'";
                return std::nullopt;
            }
        } else if (!ParseSeconds(value, options.exitAfter)) {
            // --exit-after is the one option left for this branch, as takesValue let no other name
            // through.
            error = "--exit-after wants a number of seconds above 0, not '" + value + "'";
            return std::nullopt;
        }
    }
    // When an option with a value is repeated, the last one stands.
    return options;
}

// Names must match exactly, capitals included: staging finds nothing. The table is built on the
// first call and shared by later ones.
std::optional<GameManager::Environment> ClientOptions::EnvironmentNamed(const std::string& name) {
    static const std::map<std::string, GameManager::Environment> names = {
        {"DevLocal", GameManager::Environment::DevLocal},
        {"DevLive", GameManager::Environment::DevLive},
        {"Staging", GameManager::Environment::Staging},
        {"Production", GameManager::Environment::Production},
    };
    const auto found = names.find(name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The defaults and exit codes in this text are written out by hand: 540x960 and Production repeat
// the field initialisers in ClientOptions, and 3 repeats ClientApp::kCutOff. A change there has to
// be made here too.
std::string ClientOptions::Usage() {
    return "usage: ludo-client [OPTIONS] [ludo://LINK]\n"
           "\n"
           "The Ludo game client. Without --launch it starts at the splash screen. A link of the app's\n"
           "scheme reaches the web lobby; with a window, a client already running on the same data folder\n"
           "is handed the link (or brought to the front) and this start ends.\n"
           "\n"
           "  --headless            run without a window (the view tree still runs; screenshots still work)\n"
           "  --launch FILE         open the game screen with this launch record (GameInfo_Response JSON)\n"
           "  --user FILE           the logged-in user (LoginResponse JSON)\n"
           "  --data-dir DIR        the app's data folder (default: ~/.local/share/ludo-client)\n"
           "  --environment NAME    the server environment: Production (the default), Staging, or one of\n"
           "                        the development ones, DevLocal and DevLive, the only ones that allow\n"
           "                        http and a broker without TLS\n"
           "  --rest-host URL       the REST server, e.g. http://127.0.0.1:8080 (http only in DevLocal and\n"
           "                        DevLive)\n"
           "  --debug               write the debug lines\n"
           "  --trace FILE          write the run's trace as JSON lines ('-' for standard output)\n"
           "  --control             read commands from standard input: dump, tap PATH, screenshot FILE, "
           "quit,\n"
           "                        page TEXT, link URL, sms TEXT, push TITLE|BODY, and headless\n"
           "                        network off|on and location LATITUDE LONGITUDE\n"
           "  --autoplay            play the own seat: tap its dice when it is shown and the first lit own\n"
           "                        token, as a player would\n"
           "  --progress            print a line per game event and the final standing; end the run 5 s\n"
           "                        after the result\n"
           "  --board-screenshot FILE  write a PNG of the board after the eighth move of the game\n"
           "  --exit-after SECONDS  end the run after this much real time; with --autoplay a game without "
           "its\n"
           "                        result by then makes the exit code 3\n"
           "  --size WxH            window or screenshot size (default 540x960)\n"
           "  --screenshot FILE     write a PNG of the screen when the run ends\n"
           "  --tournament FILE     open the game screen's tournament lobby with this tournament record\n"
           "                        (a game message carrying tournamentDetail); no broker is used\n"
           "  --replay TRACE        show the message lines of a recorded trace again at their times,\n"
           "                        without a broker; the launch record is --launch or made from the trace\n"
           "  --help                this text\n"
           "\n"
           "Exit codes: 0 the run ended normally, 1 an error, 2 a usage error, 3 a game played by itself\n"
           "that --exit-after cut off before its result.\n";
}
