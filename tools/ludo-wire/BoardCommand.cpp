/*
 * Checks a client trace against the server's board: it takes the local player's id from a launch
 * record and asks BoardMatch whether the last dump agrees with the message before it. Run parses
 * the arguments, loads both files and turns the verdict into one line on out and an exit code.
 * BoardCommand offers Run together with its name and help texts.
 */
#include <fstream>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ludo-wire/BoardMatch.h"
#include "tools/ludo-wire/WireCommand.h"

namespace {

// Returns 2 for wrong arguments and 1 for an unreadable file or a board that differs; the verdict
// line on out tells those two apart.
int Run(std::span<const std::string_view> args, std::istream&, std::ostream& out, std::ostream& err) {
    std::string launchFile;
    std::string traceFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --launch without a value ends in the error branch, as does a second trace name.
        if (args[i] == "--launch" && i + 1 < args.size()) {
            launchFile = std::string(args[++i]);
        } else if (traceFile.empty() && !args[i].starts_with("--")) {
            traceFile = std::string(args[i]);
        } else {
            err << "ludo-wire board: unexpected argument '" << args[i] << "'\n";
            return 2;
        }
    }
    if (launchFile.empty() || traceFile.empty()) {
        err << "ludo-wire board: --launch FILE and a trace are required\n";
        return 2;
    }
    auto launch = ReadLaunchRecord("board", launchFile, err);
    if (!launch) {
        return 1;
    }
    std::ifstream in(traceFile, std::ios::binary);
    if (!in) {
        err << "ludo-wire board: cannot read " << traceFile << '\n';
        return 1;
    }
    // The lines are kept in memory because LastDump searches from the end backwards.
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
    }
    const BoardMatch::Verdict verdict = BoardMatch(launch->playerId).LastDump(lines);
    out << (verdict.matches ? "matches: " : "differs: ") << verdict.detail << '\n';
    return verdict.matches ? 0 : 1;
}

}  // namespace

const WireCommand& BoardCommand() {
    static const WireCommand command{
        "board", "check that a client's last dump shows the server's board",
        "usage: ludo-wire board --launch FILE TRACE\n\n"
        "Reads a client trace (ludo-client --trace) and compares its last \"dump\" with the last game\n"
        "message before it that carries the tokens: every token of a seated chair must hang under the\n"
        "spot of the position the server gives it (yard spot, ring square, home square or finish), and\n"
        "show. FILE is the launch record whose player is the local one; the board puts that player's\n"
        "chair first. Prints \"matches: ...\" and exits 0, or \"differs: \" and the first token that\n"
        "does not match and exits 1. A token on its way between squares differs too: dump again once the\n"
        "board is still.\n",
        &Run};
    return command;
}
