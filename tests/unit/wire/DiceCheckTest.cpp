/*
 * Plays dice games as a server would announce them and checks the verdict drawn from the messages.
 * The start carries a commitment to a seed, each roll its number, chair and die, and the result
 * reveals the seed, from which the checker recomputes the dice. FairGame makes honest messages,
 * tests drop, repeat or alter some, and Check feeds them to a fresh checker in order. Order
 * matters, since a start with a new commitment opens a new game. The last tests cover reading a
 * message from JSON and fixed values for the dice derivation.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FairDice.h"
#include "wire/DiceCheck.h"
#include "wire/DiceMessage.h"

namespace {

using ::testing::HasSubstr;
using Outcome = DiceCheck::Outcome;

// A game of the table "T" as a fair server plays it: its seed, and the messages of the dice.
class FairGame {
  public:
    // The other seed differs from the real one in a single bit, so it is well formed and can fail
    // only against the commitment.
    FairGame() {
        EXPECT_TRUE(ludo::FairDice::RandomSeed(seed_));
        other_ = seed_;
        other_[0] ^= 1;
    }

    // Each chair listed gets a record with as many dice as the limit says, derived from the seed
    // for that chair. Start("StrategyMode", 3, {0, 2}) gives two records of three dice, and the
    // record at position 1 has index 2. The records are new on each call, so a test may alter one
    // start without touching another.
    DiceMessage Start(const std::string& mode = "NoLimit", int limit = 0,
                      const std::vector<int>& strategyChairs = {}) const {
        DiceMessage start = Message("GameStart");
        start.diceCommitment = ludo::FairDice::Commitment(seed_);
        start.responsePacket->tableModel->tableConfig->limit = mode;
        start.responsePacket->tableModel->tableConfig->limitValue = static_cast<float>(limit);
        // Removes whatever chairs the default model has, leaving just those asked for.
        start.responsePacket->tableModel->chairs.clear();
        for (int chair : strategyChairs) {
            auto record = std::make_shared<RequestResponseModel::Chair>();
            record->index = chair;
            record->preDefinedStrategyDiceMoves = Dice().StrategyDice(limit, chair);
            start.responsePacket->tableModel->chairs.push_back(record);
        }
        return start;
    }

    // Takes any value as the die, so a test can also announce one the seed does not give.
    DiceMessage Rolled(std::int64_t number, int chair, int value) const {
        DiceMessage roll = Message("DiceRolled");
        roll.rollNumber = number;
        roll.rollChairId = chair;
        roll.responsePacket->tableModel->diceNumber = value;
        return roll;
    }

    // The die follows from the roll number alone; the chair is reported but does not change it.
    // Strategy games need Rolled with a die from the chair's list instead.
    DiceMessage Fair(std::int64_t number, int chair = 0) const {
        return Rolled(number, chair, Dice().Roll(static_cast<std::uint64_t>(number)));
    }

    DiceMessage Result(bool revealTrueSeed = true) const {
        DiceMessage result = Message("Result");
        result.diceSeed = ludo::FairDice::ToHex(revealTrueSeed ? seed_ : other_);
        return result;
    }

    // The table id goes into the dice along with the seed, so it must be the same "T" that Message
    // puts on the messages.
    ludo::FairDice Dice() const { return ludo::FairDice(seed_, "T"); }

    // Relies on a default message already having its packet, table model and table config, since
    // the helpers write through them without creating them.
    static DiceMessage Message(const std::string& action, const std::string& table = "T") {
        DiceMessage message;
        message.action = action;
        message.responsePacket->tableId = table;
        return message;
    }

  private:
    ludo::FairDice::Seed seed_{};
    ludo::FairDice::Seed other_{};
};

// Uses a new checker for each call, so nothing carries over between the sequences of one test.
DiceCheck::Verdict Check(const std::vector<DiceMessage>& messages) {
    DiceCheck check;
    for (const DiceMessage& message : messages) {
        check.Take(message);
    }
    return check.Check();
}

TEST(DiceCheck, AFairGameIsVerifiedAndItsLostRollsAreCountedNotHeldAgainstIt) {
    FairGame game;
    // Roll 3 never reached the player, roll 2 came twice, and a message of another table is no part of it.
    DiceMessage stranger = FairGame::Message("DiceRolled", "U");
    stranger.rollNumber = 1;
    stranger.responsePacket->tableModel->diceNumber = 7;
    // Rolls 1, 2 and 4 are checked, the repeated 2 counting once; the highest number is 4, so one
    // roll is missing. The stranger's die of 7 would be a mismatch if it were taken into this
    // game.
    const DiceCheck::Verdict verdict =
        Check({game.Start(), game.Fair(1), game.Fair(2), game.Fair(2), stranger, game.Fair(4, 2),
               FairGame::Message("TokenPlayed"), game.Result()});
    EXPECT_EQ(verdict.outcome, Outcome::Verified) << verdict.Describe();
    EXPECT_EQ(verdict.tableId, "T");
    EXPECT_EQ(verdict.rollsChecked, 3);
    EXPECT_EQ(verdict.rollsMissing, 1);
    EXPECT_EQ(verdict.commitment, game.Start().diceCommitment);
    EXPECT_EQ(verdict.Describe(),
              "3 rolls checked (1 missing from the trace), the seed matches its commitment: fair");
}

TEST(DiceCheck, AServerThatOffersNoCheckChangesNothing) {
    DiceMessage roll = FairGame::Message("DiceRolled");
    roll.responsePacket->tableModel->diceNumber = 4;
    // With neither a commitment nor a seed, the outcome is NotOffered; having just one of the two
    // gives Incomplete instead, as the cases in the next test show. A checker that took no message
    // also answers NotOffered.
    EXPECT_EQ(Check({FairGame::Message("GameStart"), FairGame::Message("Result")}).outcome,
              Outcome::NotOffered);
    DiceCheck nothing;
    EXPECT_FALSE(nothing.Seen());
    EXPECT_EQ(nothing.Check().outcome, Outcome::NotOffered);
}

TEST(DiceCheck, EveryBrokenPromiseIsNamed) {
    FairGame game;
    // Moves a die to the next face and so never gives the same one: 1 becomes 2, 5 becomes 6, and
    // 6 wraps to 1.
    const int wrong = game.Dice().Roll(2) % 6 + 1;
    DiceMessage badHex = game.Result();
    badHex.diceSeed = "xyz";
    DiceMessage unnumbered = game.Fair(1);
    // Zero counts as having no roll number.
    unnumbered.rollNumber = 0;
    struct Case {
        const char* what;
        std::vector<DiceMessage> messages;
        Outcome outcome;
        std::string says;
    };
    // Mismatch is for messages that contradict the seed, the commitment or each other; Incomplete
    // is for a game in which a piece needed for the check is absent. The reason must name the
    // first kind precisely, down to the roll and both dice.
    const std::vector<Case> cases = {
        {"a changed roll",
         {game.Start(), game.Fair(1), game.Rolled(2, 0, wrong), game.Result()},
         Outcome::Mismatch,
         "roll 2 was " + std::to_string(wrong) + ", the seed gives " + std::to_string(game.Dice().Roll(2))},
        {"another seed than the committed one",
         {game.Start(), game.Fair(1), game.Result(false)},
         Outcome::Mismatch,
         "does not match the commitment"},
        {"a seed that is no seed", {game.Start(), badHex}, Outcome::Mismatch, "not 64 hex digits"},
        {"one roll number with two dice",
         {game.Start(), game.Fair(1), game.Rolled(1, 0, game.Dice().Roll(1) % 6 + 1), game.Result()},
         Outcome::Mismatch,
         "roll 1 was announced as"},
        {"no seed at the end", {game.Start(), game.Fair(1)}, Outcome::Incomplete, "no revealed seed"},
        {"no commitment at the start", {game.Fair(1), game.Result()}, Outcome::Incomplete, "no commitment"},
        {"a roll without its number",
         {game.Start(), unnumbered, game.Result()},
         Outcome::Incomplete,
         "without a roll number"},
    };
    for (const Case& c : cases) {
        const DiceCheck::Verdict verdict = Check(c.messages);
        EXPECT_EQ(verdict.outcome, c.outcome) << c.what << ": " << verdict.Describe();
        EXPECT_THAT(verdict.reason, HasSubstr(c.says)) << c.what;
    }
}

// In this mode a die comes from the chair's own list, taken by how many rolls that chair has had
// and not by the roll number. With roll 3 lost, roll 5 is chair 0's third die, chair0[2], though
// it is the second one seen, so the checker has to allow for a gap before it.
TEST(DiceCheck, StrategyDiceFollowEachChairsShuffledListEvenAcrossLostRolls) {
    FairGame game;
    const auto chair0 = game.Dice().StrategyDice(3, 0);
    const auto chair2 = game.Dice().StrategyDice(3, 2);
    const DiceMessage start = game.Start("StrategyMode", 3, {0, 2});
    // Rolls alternate between the chairs; roll 3 (chair 0's second die) was lost.
    const std::vector<DiceMessage> fair = {start,
                                           game.Rolled(1, 0, chair0[0]),
                                           game.Rolled(2, 2, chair2[0]),
                                           game.Rolled(4, 2, chair2[1]),
                                           game.Rolled(5, 0, chair0[2]),
                                           game.Result()};
    EXPECT_EQ(Check(fair).outcome, Outcome::Verified) << Check(fair).Describe();

    // A start that leaves the mode out keeps the one the table detail before it named.
    DiceMessage detail = FairGame::Message("TableDetail");
    detail.responsePacket->tableModel->tableConfig->limit = "StrategyMode";
    detail.responsePacket->tableModel->tableConfig->limitValue = 3;
    // An empty mode stands for one left out; the limit and the chairs are still given. The detail
    // goes in front of this start, so the checker must carry the mode over from it.
    const DiceMessage bare = game.Start("", 3, {0, 2});
    std::vector<DiceMessage> told = fair;
    told[0] = bare;
    told.insert(told.begin(), detail);
    EXPECT_EQ(Check(told).outcome, Outcome::Verified) << Check(told).Describe();

    // Without a lost roll, a die out of its chair's order is caught.
    const DiceCheck::Verdict swapped = Check({start, game.Rolled(1, 2, chair2[0] % 6 + 1), game.Result()});
    EXPECT_EQ(swapped.outcome, Outcome::Mismatch);
    DiceMessage dealt = game.Start("StrategyMode", 3, {0, 2});
    // Alters the list announced at the start. The seed revealed at the end gives another first die
    // for chair 0, so the mismatch is found without any roll.
    dealt.responsePacket->tableModel->chairs[0]->preDefinedStrategyDiceMoves->at(0) = chair0[0] % 6 + 1;
    const DiceCheck::Verdict announced = Check({dealt, game.Result()});
    EXPECT_EQ(announced.outcome, Outcome::Mismatch);
    EXPECT_THAT(announced.reason, HasSubstr("chair 0's strategy dice"));
}

TEST(DiceCheck, ANewCommitmentBeginsANewGameAndAStartDeliveredTwiceDoesNot) {
    FairGame first;
    FairGame second;
    // The repeated start has the same commitment, so roll 1 is kept and two rolls are checked.
    const DiceCheck::Verdict again =
        Check({first.Start(), first.Fair(1), first.Start(), first.Fair(2), first.Result()});
    EXPECT_EQ(again.rollsChecked, 2);
    // The second commitment discards the first game's roll: two rolls are checked, not three, and
    // the two different games may both have a roll 1.
    const DiceCheck::Verdict next = Check(
        {first.Start(), first.Fair(1), second.Start(), second.Fair(1), second.Fair(2), second.Result()});
    EXPECT_EQ(next.outcome, Outcome::Verified) << next.Describe();
    EXPECT_EQ(next.rollsChecked, 2);
}

TEST(DiceMessage, ReadsTheExtraMembersOfTheWire) {
    auto message = DiceMessage::Read(
        R"({"action":"DiceRolled","rollNumber":12,"rollChairId":2,"responsePacket":{"tableId":"T","tableModel":{"diceNumber":5}}})");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->rollNumber, 12);
    EXPECT_EQ(message->rollChairId, 2);
    EXPECT_EQ(message->responsePacket->tableModel->diceNumber, 5);
    // Text that is not JSON gives an empty result, and action names are matched with their case.
    EXPECT_FALSE(DiceMessage::Read("not json"));
    EXPECT_TRUE(DiceMessage::Concerns("Result"));
    EXPECT_FALSE(DiceMessage::Concerns("result"));
}

}  // namespace

namespace {

// The test vector of docs/fair-dice.md, which other servers check their own code against.
TEST(DiceCheck, ThePublishedTestVectorHolds) {
    ludo::FairDice::Seed seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) {
        // Byte i is 7 * i + 3, so the seed runs from 03 and 0a up to dc (220) for i = 31. These
        // values pin the derivation: a change to the hashing or to the way dice are drawn shows up
        // here even if the checker and FairGame still agree with each other.
        seed[i] = static_cast<std::uint8_t>(7 * i + 3);
    }
    EXPECT_EQ(ludo::FairDice::ToHex(seed),
              "030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dc");
    EXPECT_EQ(ludo::FairDice::Commitment(seed),
              "ab5f8b5cb9435354c7b58603592d5faf081e17ceb05f7a7c67f4b666f12ca457");
    const ludo::FairDice dice(seed, "table-1");
    std::vector<int> rolls;
    // Roll numbers start at 1; zero is not a roll.
    for (std::uint64_t n = 1; n <= 10; ++n) {
        rolls.push_back(dice.Roll(n));
    }
    EXPECT_EQ(rolls, (std::vector<int>{1, 1, 2, 5, 2, 6, 5, 5, 2, 1}));
    // A strategy list may repeat faces and leave some out: chair 0 gets two 1s, two 2s and no 3 or
    // 4. Chair 1 gets another order from the same seed.
    EXPECT_EQ(dice.StrategyDice(6, 0), (std::vector<int>{1, 1, 5, 2, 2, 6}));
    EXPECT_EQ(dice.StrategyDice(6, 1), (std::vector<int>{2, 1, 5, 6, 1, 2}));
}

}  // namespace
