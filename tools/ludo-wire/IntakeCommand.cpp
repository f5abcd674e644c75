/*
 * Replays recorded game messages through one IntakeScreen and prints a JSON object for each
 * message line. Input lines gather in a batch until a blank line or the end of input; the batch
 * then goes to the screen, and the reports that come back are printed in input order. The screen
 * is built once from the launch record, so the table state carries over from one batch to the
 * next.
 */
#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Functions.h"
#include "protocol/GamePlayCommunication.h"
#include "tools/ludo-wire/IntakeScreen.h"
#include "tools/ludo-wire/WireCommand.h"
#include "wire/RequestResponseModel.h"

namespace {

using Intake = GamePlayCommunication::Intake;

// These words are part of the printed format described in the help text.
const char* ResultName(Intake result) {
    switch (result) {
        case Intake::Accepted:
            return "accepted";
        case Intake::Dropped:
            return "dropped";
        case Intake::Ping:
            return "ping";
        case Intake::Failed:
            return "error";
    }
    // Reached by a value that no case above handles, so the function still returns a name.
    return "error";
}

// The request as the client wrote it, with the access token blanked as in the client's own request log:
// the output of this tool ends up in bug reports.
std::string Printable(const std::string& request) {
    std::string printable = GamePlayCommunication::PrintableRequest(request);
    // The result is placed in a JSON array as it stands. A text that doesn't open with a brace is
    // quoted, because a bare word is not a JSON value.
    return printable.starts_with('{') ? printable : "\"" + printable + "\"";
}

// The state goes out without quotes because it is already JSON text; quoting it would turn the
// object into a string.
void Print(const LineReport& report, std::ostream& out) {
    out << "{\"line\": " << report.line << ", \"result\": \"" << ResultName(report.result)
        << "\", \"requests\": [";
    for (std::size_t i = 0; i < report.requests.size(); ++i) {
        out << (i == 0 ? "" : ", ") << Printable(report.requests[i]);
    }
    out << "], \"state\": " << report.state << "}\n";
}

// An empty line finds no other character either and counts as blank, as does the lone carriage
// return that an empty line of a CRLF file leaves behind.
bool Blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

int Run(std::span<const std::string_view> args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string launchFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --launch that comes last has no value to take, so it falls through to the unexpected
        // argument error. When the option is repeated, the last file wins.
        if (args[i] == "--launch" && i + 1 < args.size()) {
            launchFile = std::string(args[++i]);
            continue;
        }
        err << "ludo-wire intake: unexpected argument '" << args[i] << "'\n";
        return 2;
    }
    if (launchFile.empty()) {
        err << "ludo-wire intake: --launch FILE is required\n";
        return 2;
    }
    auto launch = ReadLaunchRecord("intake", launchFile, err);
    // ReadLaunchRecord has already written the reason, so just the exit status is left to give.
    if (!launch) {
        return 1;
    }

    IntakeScreen screen(std::move(launch));
    std::vector<std::pair<std::size_t, std::string>> batch;
    const auto runBatch = [&] {
        // Several blank lines in a row, or one at the end of input, run no batch, and so no frames
        // pass on the screen's clock.
        if (batch.empty()) {
            return;
        }
        for (const LineReport& report : screen.RunBatch(batch)) {
            Print(report, out);
        }
        // Lets a reader at the other end of a pipe see this batch before the next one is typed or
        // sent.
        out.flush();
        batch.clear();
    };
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (Blank(line)) {
            runBatch();
            continue;
        }
        // The blank test above has ruled out an empty line, which back() requires.
        if (line.back() == '\r') {
            line.pop_back();
        }
        // The moved-from string can be reused because getline clears it before it reads.
        batch.emplace_back(number, std::move(line));
    }
    runBatch();
    return 0;
}

}  // namespace

const WireCommand& IntakeCommand() {
    static const WireCommand command{
        "intake", "run game messages through the client's intake",
        "usage: ludo-wire intake --launch FILE < messages.jsonl\n\n"
        "Runs game messages (plain JSON, one a line) through the game screen's own intake, without the\n"
        "dispatcher and without a broker: ordering by timeStamp, the chair rotation, the merge into the\n"
        "table state, the \"Ping\" answer, the score check and the table-detail resynchronisation. FILE is\n"
        "a launch record (the JSON of GameManager::GameInfo_Response); its playerId, tableId and\n"
        "templateId are the launched player's.\n\n"
        "Lines up to an empty line form one drain batch, as if they had all arrived within one 0.05 s\n"
        "period; the end of input ends the last batch. After each batch 0.2 s of frames run on a manual\n"
        "clock, so that delayed requests go out. For every message line one JSON object is printed:\n\n"
        "  {\"line\": N, \"result\": R, \"requests\": [...], \"state\": {...}}\n\n"
        "N is the line's number in the input (empty lines counted). R is \"accepted\" (ordered, rotated\n"
        "and merged), \"dropped\" (stale, a JSON null, or too short to be queued), \"ping\" (answered, "
        "never\n"
        "merged) or \"error\" (not JSON, or lacking a part its merge needs; the batch goes on and then asks\n"
        "for a fresh table detail). requests are the requests the client published, as it writes them but\n"
        "with the access token blanked: on the line that sent them, or on the batch's last line when they\n"
        "went out after the batch's lines (a delayed request, the resynchronisation). state is the\n"
        "merged table state gameData after the line.\n",
        &Run};
    return command;
}
