/*
 * Checks the dice of recorded games, table by table. Each line of the trace is turned into a game
 * message or skipped, and the message is fed to the DiceCheck of its table in file order. Once the
 * file is read, tables where the check saw nothing of a game are removed, and the others get one
 * verdict line each. The exit status sums up those verdicts.
 */
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/codec/JsonMapper.h"
#include "tools/ludo-wire/WireCommand.h"
#include "wire/DiceCheck.h"
#include "wire/DiceMessage.h"

namespace {

// A line of the client's own trace; its game messages are the "message" lines, the text in `body`.
struct ClientTraceLine {
    std::string kind;
    std::shared_ptr<DiceMessage> body;

    // Ties the JSON member names to the struct's members for the JSON mapper; a member not listed
    // here is not read.
    static const ludo::JsonRecordInfo& JsonInfo() {
        using R = ClientTraceLine;
        static constexpr ludo::JsonField fields[] = {
            ludo::JsonField::Of<&R::kind>("kind"),
            ludo::JsonField::Of<&R::body>("body"),
        };
        static const ludo::JsonRecordInfo info = ludo::JsonRecordInfo::Of<R>("ClientTraceLine", fields);
        return info;
    }
};

// The game message on one line: the line itself (as "ludo-wire listen" prints them), or the body of a
// "message" line of the client's trace. Other lines (log lines, requests, dumps) give nothing.
std::shared_ptr<DiceMessage> MessageOf(const std::string& text) {
    // Tried first, on the line itself. A trace line carries its action inside `body`, so an empty
    // action here sends the text on to the second reading.
    if (auto message = DiceMessage::Read(text); message && !message->action.empty()) {
        return message;
    }
    auto line = ludo::JsonMapper::Parse<ClientTraceLine>(text);
    // The kind alone is not enough: a body without a response packet or table model is skipped
    // like any other line.
    if (line && line->kind == "message" && line->body && line->body->responsePacket &&
        line->body->responsePacket->tableModel) {
        return line->body;
    }
    return nullptr;
}

int VerifyDice(std::span<const std::string_view> args, std::istream&, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "ludo-wire verify-dice: expected one TRACE file\n";
        return 2;
    }
    std::ifstream in{std::string(args[0]), std::ios::binary};
    if (!in) {
        err << "ludo-wire verify-dice: cannot read " << args[0] << '\n';
        return 1;
    }
    // One check per table, in the order the tables first appear.
    std::map<std::string, DiceCheck> tables;
    // Kept beside the map because a map iterates by key: if table "9" appears before table "10",
    // the map alone would print "10" first.
    std::vector<std::string> order;
    std::string text;
    while (std::getline(in, text)) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        auto message = MessageOf(text);
        // Without a table id there is no check the message could be assigned to.
        if (!message || message->responsePacket->tableId.empty()) {
            continue;
        }
        const std::string& tableId = message->responsePacket->tableId;
        // Has to come before the lookup with [] below, which creates the entry and would make each
        // table look known already.
        if (tables.count(tableId) == 0) {
            order.push_back(tableId);
        }
        tables[tableId].Take(*message);
    }
    // Drops tables that had messages but no game to judge; left in, they would be given a verdict
    // and could turn the exit status to 1.
    std::erase_if(order, [&tables](const std::string& tableId) { return !tables[tableId].Seen(); });
    if (order.empty()) {
        err << "ludo-wire verify-dice: " << args[0] << " holds no game (no \"GameStart\", \"DiceRolled\" or "
            << "\"Result\")\n";
        return 1;
    }
    bool fair = true;
    for (const std::string& tableId : order) {
        const DiceCheck::Verdict verdict = tables[tableId].Check();
        out << "table " << tableId << ": " << verdict.Describe() << '\n';
        // The verdict is printed before this, so a failed table does not stop the rest: two
        // verified tables and one with another outcome give three lines and exit status 1.
        fair = fair && verdict.outcome == DiceCheck::Outcome::Verified;
    }
    return fair ? 0 : 1;
}

}  // namespace

const WireCommand& VerifyDiceCommand() {
    static const WireCommand command{
        "verify-dice", "check that a recorded game's dice came from its committed seed",
        "usage: ludo-wire verify-dice TRACE\n\n"
        "Reads game messages, one JSON text a line (as \"ludo-wire listen\" prints them, or the \"message\"\n"
        "lines of the client's own trace, a stored game of its history included), and for every\n"
        "table checks the reference server's fair dice: the seed revealed in \"Result\" (diceSeed) must "
        "hash\n"
        "to the commitment of \"GameStart\" (diceCommitment), and every \"DiceRolled\" value must be the\n"
        "one the seed gives for its roll number (in \"StrategyMode\", the chair's shuffled dice). Prints "
        "one\n"
        "line per table; exit status 0 when every table is fair, 1 otherwise.\n",
        &VerifyDice};
    return command;
}
