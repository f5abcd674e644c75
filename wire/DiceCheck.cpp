/*
 * Gathers what the messages of one game say about its dice, then recomputes the dice from the
 * revealed seed and compares. Take stores, and Check judges what is stored so far without changing
 * it, so it can be asked again after more messages. Check settles conflicting rolls, the seed, the
 * commitment and unnumbered rolls first, and only then calls CheckRolls, which relies on a seed
 * that parses. A new game clears the gathered state through Begin, which carries over only the
 * mode and its limit value, and only for the same table.
 */
#include "wire/DiceCheck.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>

#include "platform/FairDice.h"

namespace {

using ludo::FairDice;

// No strategy game deals more dice than this; a larger count is a fault of the message, not a list to
// shuffle.
constexpr int kMaxStrategyDice = 1000;

// Compares without regard to letter case. The size test comes first because std::equal would read
// past the end of a shorter `b`; the casts are needed because std::tolower is undefined for
// negative char values.
bool SameHex(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Where the strategy rolls of one chair stand in its shuffled list.
struct StrategyCursor {
    std::vector<int> dice;
    // Index of the next die to hand out; equal to dice.size() once the list is used up.
    std::size_t next = 0;
};

}  // namespace

// The mode and its limit value are replaced together, so a value is not paired with another
// message's mode. A message with no config or an empty limit leaves both as they were.
void DiceCheck::LearnMode(const RequestResponseModel::TableModel& model) {
    if (model.tableConfig && !model.tableConfig->limit.empty()) {
        mode_ = model.tableConfig->limit;
        limitValue_ = static_cast<int>(model.tableConfig->limitValue);
    }
}

// Needs a message whose responsePacket and tableModel are set; Take has tested both.
void DiceCheck::Begin(const DiceMessage& start) {
    // A start that does not name the mode keeps the one an earlier message of the table named.
    const std::string tableId = start.responsePacket->tableId;
    // An empty tableId_ counts as the same table, because Take learns a mode before the game
    // without recording the id.
    const bool sameTable = tableId == tableId_ || tableId_.empty();
    // Copied out here because the reset below clears the members.
    const std::string mode = sameTable ? mode_ : std::string();
    const int limitValue = sameTable ? limitValue_ : 0;
    *this = DiceCheck();
    tableId_ = tableId;
    commitment_ = start.diceCommitment;
    mode_ = mode;
    limitValue_ = limitValue;
    const auto& model = *start.responsePacket->tableModel;
    LearnMode(model);
    for (const auto& chair : model.chairs) {
        if (chair && chair->preDefinedStrategyDiceMoves) {
            announcedStrategy_[chair->index] = *chair->preDefinedStrategyDiceMoves;
        }
    }
}

void DiceCheck::Take(const DiceMessage& message) {
    if (!message.responsePacket || !message.responsePacket->tableModel) {
        return;
    }
    const std::string& tableId = message.responsePacket->tableId;
    if (tableId.empty()) {
        return;
    }
    if (!DiceMessage::Concerns(message.action)) {
        // The mode is learnt before the game's first message of the dice; Seen() stays as it was.
        if (tableId_.empty() || tableId == tableId_) {
            LearnMode(*message.responsePacket->tableModel);
        }
        return;
    }
    if (message.action == "GameStart") {
        // The same start delivered again keeps what the game has gathered; a new commitment or another
        // table is a new game.
        if (tableId != tableId_ || message.diceCommitment != commitment_) {
            Begin(message);
        }
        return;
    }
    // With no start seen, the first roll or result fixes the table. The commitment is still empty
    // then, so Check cannot reach Verified until a start comes.
    if (tableId_.empty()) {
        tableId_ = tableId;
    } else if (tableId != tableId_) {
        return;
    }
    LearnMode(*message.responsePacket->tableModel);
    if (message.action == "Result") {
        seed_ = message.diceSeed;
        return;
    }
    const int value = message.responsePacket->tableModel->diceNumber;
    // Zero is the field's default, so a message without a number lands here. Such rolls are
    // counted but not stored.
    if (message.rollNumber <= 0) {
        ++unnumbered_;
        return;
    }
    // try_emplace keeps the first roll of a number. If roll 5 comes as 3 and later as 6, the map
    // still holds 3 and conflict_ reads "roll 5 was announced as 3 and as 6".
    auto [at, added] = rolls_.try_emplace(message.rollNumber, Roll{message.rollChairId, value});
    // A roll the broker delivered twice is the same roll; the same number with other dice is not.
    if (!added && (at->second.value != value || at->second.chair != message.rollChairId) &&
        conflict_.empty()) {
        conflict_ = "roll " + std::to_string(message.rollNumber) + " was announced as " +
                    std::to_string(at->second.value) + " and as " + std::to_string(value);
    }
}

DiceCheck::Verdict DiceCheck::Check() const {
    Verdict verdict;
    verdict.tableId = tableId_;
    verdict.commitment = commitment_;
    verdict.seed = seed_;
    // Unnumbered rolls are left out of this test, so a server that sends plain rolls and nothing
    // else for the check gets NotOffered, not Incomplete.
    if (commitment_.empty() && seed_.empty() && rolls_.empty()) {
        return verdict;
    }
    auto fail = [&verdict](Outcome outcome, std::string reason) {
        verdict.outcome = outcome;
        verdict.reason = std::move(reason);
        return verdict;
    };
    // Comes before the seed tests, since contradictory rolls are a mismatch whatever the seed is,
    // or even without one.
    if (!conflict_.empty()) {
        return fail(Outcome::Mismatch, conflict_);
    }
    if (seed_.empty()) {
        return fail(Outcome::Incomplete, "no revealed seed (the server sent no \"Result\" with diceSeed)");
    }
    const std::optional<FairDice::Seed> seed = FairDice::SeedFromHex(seed_);
    if (!seed) {
        return fail(Outcome::Mismatch, "the revealed seed is not 64 hex digits");
    }
    if (commitment_.empty()) {
        return fail(Outcome::Incomplete, "no commitment (no \"GameStart\" with diceCommitment came)");
    }
    if (!SameHex(FairDice::Commitment(*seed), commitment_)) {
        return fail(Outcome::Mismatch,
                    "the revealed seed does not match the commitment announced at the start");
    }
    // A roll without a number cannot be set against the seed, so a single one withholds Verified
    // even if the numbered rolls would all fit.
    if (unnumbered_ > 0) {
        return fail(Outcome::Incomplete, Plural(unnumbered_, "roll") + " came without a roll number");
    }
    if (!CheckRolls(verdict)) {
        return verdict;
    }
    verdict.outcome = Outcome::Verified;
    return verdict;
}

// Dereferences the parsed seed without a test, so it may be called only after Check has parsed
// seed_ successfully.
bool DiceCheck::CheckRolls(Verdict& verdict) const {
    const FairDice dice(*FairDice::SeedFromHex(seed_), tableId_);
    const bool strategy = mode_ == "StrategyMode";
    // Must precede the StrategyDice calls, which are asked for limitValue_ dice. Counts from 0 to
    // 1000 pass; -1 or 1001 ends as Incomplete.
    if (strategy && (limitValue_ < 0 || limitValue_ > kMaxStrategyDice)) {
        verdict.outcome = Outcome::Incomplete;
        verdict.reason =
            "the strategy game deals " + std::to_string(limitValue_) + " dice, too many to check";
        return false;
    }
    std::map<int, StrategyCursor> cursors;
    if (strategy) {
        for (const auto& [chair, announced] : announcedStrategy_) {
            cursors[chair].dice = dice.StrategyDice(limitValue_, chair);
            // The whole list has to agree, in length and in order.
            if (cursors[chair].dice != announced) {
                verdict.outcome = Outcome::Mismatch;
                verdict.reason =
                    "chair " + std::to_string(chair) + "'s strategy dice at the start are not the seed's";
                return false;
            }
        }
    }
    // The map is sorted and its keys are unique and at least 1, so the last key minus the size
    // counts the gaps: rolls 1, 2 and 5 give 5 - 3 = 2 missing.
    const std::int64_t last = rolls_.empty() ? 0 : rolls_.rbegin()->first;
    // A roll number far beyond the game's (a server fault) must not wrap the count round.
    verdict.rollsMissing = static_cast<int>(std::min<std::int64_t>(
        last - static_cast<std::int64_t>(rolls_.size()), std::numeric_limits<int>::max()));
    // Each missing roll may have taken one die of some chair's strategy list.
    int skips = verdict.rollsMissing;
    // Ascending roll order matters in strategy mode, where each roll moves its chair's cursor
    // forward.
    for (const auto& [number, roll] : rolls_) {
        int fair = 0;
        if (strategy) {
            StrategyCursor& cursor = cursors[roll.chair];
            // A chair whose list was not announced at the start gets it at its first roll.
            if (cursor.dice.empty()) {
                cursor.dice = dice.StrategyDice(limitValue_, roll.chair);
            }
            // Passes over dice that missing rolls may have used. With a list of 4, 2, 6 and two
            // rolls missing, a 6 skips the 4 and the 2 and matches; with none missing it is held
            // against the 4 and fails. The allowance is shared by all chairs, so one chair's skips
            // leave fewer for the others.
            while (cursor.next < cursor.dice.size() && cursor.dice[cursor.next] != roll.value && skips > 0) {
                ++cursor.next;
                --skips;
            }
            if (cursor.next >= cursor.dice.size()) {
                verdict.outcome = Outcome::Mismatch;
                verdict.reason = "roll " + std::to_string(number) + " of chair " +
                                 std::to_string(roll.chair) + " is beyond the chair's strategy dice";
                return false;
            }
            fair = cursor.dice[cursor.next++];
        } else {
            // Asked for by number alone, so a missing roll does not shift the later ones.
            fair = dice.Roll(static_cast<std::uint64_t>(number));
        }
        if (roll.value != fair) {
            verdict.outcome = Outcome::Mismatch;
            verdict.reason = "roll " + std::to_string(number) + " was " + std::to_string(roll.value) +
                             ", the seed gives " + std::to_string(fair);
            return false;
        }
        ++verdict.rollsChecked;
    }
    return true;
}

std::string DiceCheck::Verdict::Describe() const {
    switch (outcome) {
        case Outcome::NotOffered:
            return "the server offered no dice check";
        case Outcome::Mismatch:
            return "BROKEN: " + reason;
        case Outcome::Incomplete:
            return "not checked: " + reason;
        case Outcome::Verified:
            break;
    }
    // Only Verified gets here. Three rolls checked with two missing read "3 rolls checked (2
    // missing from the trace), the seed matches its commitment: fair".
    std::string text = Plural(rollsChecked, "roll") + " checked";
    if (rollsMissing > 0) {
        text += " (" + std::to_string(rollsMissing) + " missing from the trace)";
    }
    return text + ", the seed matches its commitment: fair";
}
