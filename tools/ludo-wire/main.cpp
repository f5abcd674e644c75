/*
 * Dispatches a command-line tool: the first argument picks an entry from one command table, and
 * the remaining arguments go to that entry's run function together with the standard streams. The
 * same table feeds the usage text, so listing and lookup cannot drift apart. Help requests are
 * answered before a command runs and exit with 0, while a missing or unknown command exits with 2.
 * ReadAll and ReadLaunchRecord sit outside the unnamed namespace, so other source files can link
 * to them.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Functions.h"
#include "platform/net/AmqpClient.h"
#include "tools/ludo-wire/WireCommand.h"

namespace {

// Every command, in the order the usage lists them; a new command is one more line here.
std::span<const WireCommand* const> Commands() {
    // clang-format off
    static const WireCommand* const commands[] = {
        &ParseCommand(),
        &GunzipCommand(),
        &GzipCommand(),
        &ListenCommand(),
        &SendCommand(),
        &IntakeCommand(),
        &VerifyDiceCommand(),
        &BoardCommand(),
    };
    // clang-format on
    return commands;
}

void PrintUsage(std::ostream& out) {
    out << "usage: ludo-wire COMMAND [ARGS...]\n\n"
           "Inspects and makes game broker traffic: JSON records as the client reads and writes them, and\n"
           "gzip bodies as the client packs them.\n\ncommands:\n";
    for (const WireCommand* command : Commands()) {
        // Pads the summaries to a common column: a 5-character name gets 8 spaces, a 12-character
        // one gets 1. The cap at 12 keeps the unsigned subtraction from wrapping for longer names,
        // which still get one space.
        out << "  " << command->name << std::string(13 - std::min<std::size_t>(command->name.size(), 12), ' ')
            << command->summary << '\n';
    }
    out << "\n\"ludo-wire COMMAND --help\" describes one command.\n";
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

}  // namespace

std::string ReadAll(std::istream& in) {
    std::ostringstream buffer;
    // An empty input sets the failbit on the buffer, but the result is still an empty string.
    buffer << in.rdbuf();
    return std::move(buffer).str();
}

// Returns null both for an unreadable file and for text that does not convert, with the reason
// already written to err.
std::shared_ptr<GameManagerRecords::GameInfo_Response> ReadLaunchRecord(std::string_view command,
                                                                        const std::string& file,
                                                                        std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "ludo-wire " << command << ": cannot read " << file << '\n';
        return nullptr;
    }
    auto launch = TzCommon::Functions::ToObj_FromJson<GameManagerRecords::GameInfo_Response>(ReadAll(in));
    if (!launch) {
        err << "ludo-wire " << command << ": " << file << " is not a launch record\n";
    }
    return launch;
}

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    if (IsHelp(args[0]) || args[0] == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    for (const WireCommand* command : Commands()) {
        if (command->name != args[0]) {
            continue;
        }
        std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
        // A help flag wins at any position, even where the command would take it as a value.
        for (std::string_view arg : rest) {
            if (IsHelp(arg)) {
                std::cout << command->help;
                return 0;
            }
        }
        // Comes before this path's first stream I/O, because a later call has an
        // implementation-defined effect.
        std::ios::sync_with_stdio(false);
        const int code = command->run(rest, std::cin, std::cout, std::cerr);
        // A broker session closes on its own thread after its client goes; let it say goodbye to the
        // broker (and free its TLS state) before the process ends.
        ludo::AmqpClient::WaitForClosedSessions(std::chrono::seconds(5));
        return code;
    }
    std::cerr << "ludo-wire: unknown command '" << args[0] << "'\n\n";
    PrintUsage(std::cerr);
    return 2;
}
