#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/FairDice.h"
#include "platform/codec/JsonMapper.h"
#include "tools/ludo-wire/WireCommand.h"
#include "wire/RequestResponseModel.h"

namespace {

using ludo::FairDice;
using ludo::JsonField;
using ludo::JsonRecordInfo;

// The parts of a game message that the dice check reads: the records the client knows, and the extra
// members the reference server adds for the check (the client ignores them).
struct TraceLine {
    std::string action;
    std::shared_ptr<RequestResponseModel::TableDetailResponse> responsePacket =
        std::make_shared<RequestResponseModel::TableDetailResponse>();
    std::string diceCommitment;
    std::string diceSeed;
    std::int64_t rollNumber = 0;
    std::int32_t rollChairId = -1;

    static const JsonRecordInfo& JsonInfo() {
        using R = TraceLine;
        static constexpr JsonField fields[] = {
            JsonField::Of<&R::action>("action"),
            JsonField::Of<&R::responsePacket>("responsePacket"),
            JsonField::Of<&R::diceCommitment>("diceCommitment"),
            JsonField::Of<&R::diceSeed>("diceSeed"),
            JsonField::Of<&R::rollNumber>("rollNumber"),
            JsonField::Of<&R::rollChairId>("rollChairId"),
        };
        static const JsonRecordInfo info = JsonRecordInfo::Of<R>("TraceLine", fields);
        return info;
    }
};

struct RecordedRoll {
    std::int64_t number = 0;
    int chair = -1;
    int value = 0;
};

// Everything one table's game left in the trace.
struct TableTrace {
    std::string commitment;
    std::string seed;
    std::string mode;
    int limitValue = 0;
    std::map<int, std::vector<int>> announcedStrategy;  // chair -> dice at the start
    std::vector<RecordedRoll> rolls;
};

void TakeLine(const TraceLine& line, std::map<std::string, TableTrace>& tables,
              std::vector<std::string>& order) {
    const std::string& tableId = line.responsePacket->tableId;
    if (tableId.empty()) {
        return;
    }
    if (line.action != "GameStart" && line.action != "DiceRolled" && line.action != "Result") {
        return;
    }
    if (tables.count(tableId) == 0) {
        order.push_back(tableId);
    }
    TableTrace& table = tables[tableId];
    const auto& model = *line.responsePacket->tableModel;
    if (line.action == "GameStart") {
        table.commitment = line.diceCommitment;
        table.mode = model.tableConfig->limit;
        table.limitValue = static_cast<int>(model.tableConfig->limitValue);
        for (const auto& chair : model.chairs) {
            if (chair && chair->preDefinedStrategyDiceMoves) {
                table.announcedStrategy[chair->index] = *chair->preDefinedStrategyDiceMoves;
            }
        }
    } else if (line.action == "DiceRolled") {
        table.rolls.push_back({line.rollNumber, line.rollChairId, model.diceNumber});
    } else {
        table.seed = line.diceSeed;
    }
}

// Checks one table; writes what it found and returns whether the server kept its word.
bool CheckTable(const std::string& tableId, TableTrace table, std::ostream& out) {
    out << "table " << tableId << ": ";
    if (table.seed.empty()) {
        out << "no revealed seed (the trace holds no \"Result\" with diceSeed)\n";
        return false;
    }
    std::optional<FairDice::Seed> seed = FairDice::SeedFromHex(table.seed);
    if (!seed) {
        out << "the revealed seed is not 64 hex digits\n";
        return false;
    }
    if (table.commitment.empty()) {
        out << "no commitment (the trace holds no \"GameStart\" with diceCommitment)\n";
        return false;
    }
    if (FairDice::Commitment(*seed) != table.commitment) {
        out << "BROKEN: the revealed seed does not match the commitment announced at the start\n";
        return false;
    }
    FairDice dice(*seed, tableId);
    std::sort(table.rolls.begin(), table.rolls.end(),
              [](const RecordedRoll& a, const RecordedRoll& b) { return a.number < b.number; });
    bool strategy = table.mode == "StrategyMode";
    std::map<int, std::vector<int>> lists;
    std::map<int, std::size_t> used;
    if (strategy) {
        for (const auto& [chair, announced] : table.announcedStrategy) {
            lists[chair] = dice.StrategyDice(table.limitValue, chair);
            if (lists[chair] != announced) {
                out << "BROKEN: chair " << chair << "'s strategy dice at the start are not the seed's\n";
                return false;
            }
        }
    }
    std::int64_t expectedNumber = 1;
    int missing = 0;
    for (const RecordedRoll& roll : table.rolls) {
        if (roll.number < expectedNumber) {
            out << "BROKEN: roll " << roll.number << " appears twice\n";
            return false;
        }
        missing += static_cast<int>(roll.number - expectedNumber);
        expectedNumber = roll.number + 1;
        int fair = 0;
        if (strategy) {
            auto list = lists.find(roll.chair);
            std::size_t index = used[roll.chair]++;
            if (list == lists.end() || index >= list->second.size()) {
                out << "BROKEN: roll " << roll.number << " of chair " << roll.chair
                    << " is beyond the chair's strategy dice\n";
                return false;
            }
            fair = list->second[index];
        } else {
            fair = dice.Roll(static_cast<std::uint64_t>(roll.number));
        }
        if (roll.value != fair) {
            out << "BROKEN: roll " << roll.number << " was " << roll.value << ", the seed gives " << fair
                << '\n';
            return false;
        }
    }
    out << table.rolls.size() << " roll" << (table.rolls.size() == 1 ? "" : "s") << " checked";
    if (missing > 0) {
        out << " (" << missing << " missing from the trace)";
    }
    out << ", the seed matches its commitment: fair\n";
    return true;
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
    std::map<std::string, TableTrace> tables;
    std::vector<std::string> order;
    std::string text;
    while (std::getline(in, text)) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Lines that are not game messages (log lines, requests) are passed over.
        if (auto line = ludo::JsonMapper::Parse<TraceLine>(text)) {
            TakeLine(*line, tables, order);
        }
    }
    if (order.empty()) {
        err << "ludo-wire verify-dice: " << args[0] << " holds no game (no \"GameStart\", \"DiceRolled\" or "
            << "\"Result\")\n";
        return 1;
    }
    bool fair = true;
    for (const std::string& tableId : order) {
        fair = CheckTable(tableId, tables[tableId], out) && fair;
    }
    return fair ? 0 : 1;
}

}  // namespace

const WireCommand& VerifyDiceCommand() {
    static const WireCommand command{
        "verify-dice", "check that a recorded game's dice came from its committed seed",
        "usage: ludo-wire verify-dice TRACE\n\n"
        "Reads game messages, one JSON text a line (as \"ludo-wire listen\" prints them), and for every\n"
        "table checks the reference server's fair dice: the seed revealed in \"Result\" (diceSeed) must "
        "hash\n"
        "to the commitment of \"GameStart\" (diceCommitment), and every \"DiceRolled\" value must be the\n"
        "one the seed gives for its roll number (in \"StrategyMode\", the chair's shuffled dice). Prints "
        "one\n"
        "line per table; exit status 0 when every table is fair, 1 otherwise.\n",
        &VerifyDice};
    return command;
}
