/*
 * Runs an in-process game server against test players and compares what the account store says
 * with what went out on the wire. A test launches a player, seats him at a table and then either
 * plays to the result, stops the server or moves the game clock. Balances are integer paise, while
 * the wire carries rupees, so the two meet through Cashier::Paise. The later tests run the server
 * at four times real speed and check that game seconds and real seconds are converted correctly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devserver/Cashier.h"
#include "tests/support/TempFolder.h"
#include "tests/unit/devserver/ServerFixture.h"

namespace ludo::devserver {
namespace {

using ::testing::HasSubstr;

// The players' money on a game server: what a table takes and pays, and what a stop leaves behind.
class WalletTest : public ServerFixture {
  protected:
    // A server on the store file of `folder_`, as a process started on that --data folder.
    void StartOnFile(GameServer::Options options = {}) {
        // The options are a copy, so the caller's own set keeps its account store. A failed ASSERT
        // here returns from this helper only, not from the test that called it.
        std::string error;
        options.accounts = AccountStore::Open(folder_.Path() / "ludo.sqlite", error);
        ASSERT_TRUE(options.accounts) << error;
        Make(options);
    }

    // Reads through the current server_, so after a restart the same player is looked up in the
    // newly opened store.
    std::int64_t Balance(const TestPlayer& player) {
        return server_->Accounts().Find(player.playerId).value().balance;
    }

    // The kinds come newest first, as the store returns them, and stop at 20 lines.
    std::vector<std::string> Kinds(const TestPlayer& player) {
        std::vector<std::string> kinds;
        for (const auto& line : server_->Accounts().History(player.playerId, 20)) {
            kinds.push_back(line.kind);
        }
        return kinds;
    }

    // One folder for each test: repeated starts within a test find the same file, and no two tests
    // share one.
    testing::TempFolder folder_;
};

TEST_F(WalletTest, TheEntryIsTakenWhenTheTableOpensAndThePrizesArePaidAtTheResult) {
    TestPlayer me = Launch("strategy");
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit);
    Send(me, "JoinTemplatePool");
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit) << "nothing is taken in the pool";
    JoinAndTakeTable(me);
    // The amounts are in paise: 50 + 5 rupees is 5500.
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit - 5500) << "bet 50 plus fee 5";
    const auto entry = server_->Accounts().History(me.playerId, 1).at(0);
    EXPECT_EQ(entry.kind, "entry");
    EXPECT_EQ(entry.tableId, me.tableId);
    EXPECT_THAT(entry.text, HasSubstr("\u20b950.00 bet + \u20b95.00 fee"));

    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    double won = 0;
    for (const auto& line : end->Model().winnerPlayerList) {
        if (line->playerId == me.playerId) {
            won = line->winningAmount;
        }
    }
    // Without a prize the balance check below would hold even if nothing had been paid.
    ASSERT_GT(won, 0) << "the strategy game ties, both share the pool";
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit - 5500 + Cashier::Paise(won));
    EXPECT_EQ(Kinds(me), (std::vector<std::string>{"prize", "entry", "welcome"}));
    EXPECT_TRUE(server_->Accounts().OpenEntries().empty());
}

TEST_F(WalletTest, APlayerWhoCannotPayTheEntryIsRefusedAtThePool) {
    TestPlayer me = Launch("dear");
    const std::int64_t left = Balance(me);
    // Guards the premise of the test: the entry is 51000 paise, and a welcome credit raised to
    // that would let the player in.
    ASSERT_LT(left, 45000 + 6000) << "less than the entry, a bet of 450 and a fee of 60";
    Send(me, "JoinTemplatePool");
    const auto refused = To(me.PrivateKey(), "JoinTemplatePool");
    ASSERT_FALSE(refused.empty());
    EXPECT_FALSE(refused.back()->message->success);
    EXPECT_EQ(refused.back()->message->message, "Your balance is too low for this table.");
    // The refusal must come before he is queued, or he would hold a waiting place he cannot pay
    // for.
    EXPECT_EQ(server_->CurrentStats().waiting, 0u);
    EXPECT_EQ(Balance(me), left);
}

TEST_F(WalletTest, ATableThatEndsWithoutAResultIsRefundedWhenTheServerStartsAgain) {
    StartOnFile();
    TestPlayer me = Launch("duel", "Stopped");
    JoinAndTakeTable(me);
    // The first dice turn shows that play has begun, so the entry has been taken and no prize paid
    // yet.
    ASSERT_NE(RunUntil([&](const SentMessage& m) { return m.Action() == "DiceTurn"; }), nullptr);
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit - 1000);
    // The process stops in the middle of the game; the next one starts on the same file.
    server_.reset();
    // The old server is destroyed before the file is opened again. No message is sent before the
    // next check, so the refund has to come from the start itself.
    StartOnFile();
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit);
    EXPECT_EQ(Kinds(me), (std::vector<std::string>{"refund", "entry", "welcome"}));
    EXPECT_THAT(server_->Accounts().History(me.playerId, 1).at(0).text, HasSubstr(me.tableId));
    TestPlayer again = Launch("duel", "Stopped");
    EXPECT_EQ(again.playerId, me.playerId) << "the same user after the restart";
    server_.reset();
    // A third start on the same file: a repeated refund would show as a fourth line after welcome,
    // entry and refund.
    StartOnFile();
    EXPECT_EQ(Kinds(me).size(), 3u) << "a refund is given once";
}

TEST_F(WalletTest, AFinishedTableAnswersForItsResultUntilTheWindowCloses) {
    GameServer::Options options;
    options.resultWindow = 30;
    Make(options);
    TestPlayer me = Launch("duel");
    JoinAndTakeTable(me);
    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    const double resultAt = end->at;
    // Advance takes a span, not a time, so the clock's present reading is subtracted to land 29
    // seconds after the result, one second inside the window.
    Advance(resultAt + 29 - game_.Now());
    Send(me, "TableDetail");
    const SentMessage* detail = To(me.PrivateKey()).back();
    EXPECT_EQ(detail->Action(), "TableDetail");
    EXPECT_TRUE(detail->message->success);
    EXPECT_EQ(detail->Model().tableStatus, "Result");
    EXPECT_EQ(detail->Model().winnerPlayerList.size(), 2u);
    // Now 31 seconds after the result, one second past the window.
    Advance(2);
    Send(me, "TableDetail");
    const SentMessage* refused = To(me.PrivateKey()).back();
    EXPECT_FALSE(refused->message->success);
    EXPECT_EQ(refused->message->message, "Invalid table selection.");
}

// A server four times faster than real time, as ./ludo play runs one.
class FastServerTest : public ServerFixture {
  protected:
    FastServerTest() : ServerFixture(4.0) {}
};

TEST_F(FastServerTest, TheTimesOnTheWireAreRealSeconds) {
    TestPlayer me = Launch("timed");
    JoinAndTakeTable(me);
    const std::string table = TableKey(me.tableId);
    // Both the table's key and the player's own chair are matched, because the other player's
    // turns carry the same action.
    const SentMessage* myTurn = RunUntil([&](const SentMessage& m) {
        return m.routingKey == table && m.Action() == "DiceTurn" &&
               ChairOf(m, me)->playerStatus == "DiceTurn";
    });
    ASSERT_NE(myTurn, nullptr);
    const auto& config = *myTurn->Model().tableConfig;
    EXPECT_EQ(config.turnTime, 3) << "10 game seconds at four times: 2.5, to the whole second";
    EXPECT_FLOAT_EQ(config.limitValue, 15);
    EXPECT_EQ(myTurn->Model().tableTurnTimer->countDown, 3);
    // He does not roll: the server rolls for him when the three real seconds on the wire are over.
    std::size_t after = 0;
    // RunUntil takes an index to search from, while myTurn is a pointer into the list, so its
    // place is found by comparing addresses.
    while (&sink_.messages[after] != myTurn) {
        ++after;
    }
    ++after;
    const SentMessage* rolled = RunUntil(
        [&](const SentMessage& m) { return m.routingKey == table && m.Action() == "DiceRolled"; }, after);
    ASSERT_NE(rolled, nullptr);
    // The sink's times are game seconds: 3 real seconds at four times the speed are 12.
    EXPECT_DOUBLE_EQ(rolled->at - myTurn->at, 3 * 4);
    const SentMessage* end = PlayToResult(me);
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->Model().completedTimeInSeconds, 15) << "real seconds played";
}

// However fast the server, a player's client walks his tokens at its own pace; he is asked to choose a
// token only once they have come to rest, or his board would light them where they were.
TEST_F(FastServerTest, APlayerChoosesATokenOnlyOnceHisTokensHaveWalked) {
    TestPlayer me = Launch("classic");
    JoinAndTakeTable(me);
    ASSERT_NE(PlayToResult(me), nullptr);
    const std::string table = TableKey(me.tableId);
    const TableTiming timing;
    const SentMessage* start = RunUntil([&](const SentMessage& m) { return m.Action() == "GameStart"; });
    ASSERT_NE(start, nullptr);
    // The board shows the tokens where the game starts them, then where each move puts them.
    double rested = start->at + timing.startShow * game_.Speed();
    int checked = 0;
    // rested holds the game time at which the walks seen so far are over. The client walks in real
    // seconds, so each span is multiplied by the speed before it is added to a message's time.
    for (const SentMessage& sent : sink_.messages) {
        if (sent.routingKey != table) {
            continue;
        }
        if (sent.Action() == "TokenPlayed") {
            for (const auto& move : sent.Model().tokenMovements) {
                if (move->chairIndex != 0) {
                    continue;
                }
                // A negative last position means the token was not yet on the track, and stepping
                // out counts as one square: from -1 to 0 is 1, from -1 to 5 is 6, from 3 to 8 is
                // 5.
                const int squares = move->tokenPosition - std::max(move->tokenLastPosition, 0) +
                                    (move->tokenLastPosition < 0 ? 1 : 0);
                // A token that ends behind where it stood was knocked back, which takes a fixed
                // time whatever the distance.
                const double walk = move->tokenPosition < move->tokenLastPosition
                                        ? timing.knockBackWalk
                                        : timing.walkPerSquare * squares + timing.walkRest;
                // The maximum keeps a short walk from hiding a longer one that is still under way.
                rested = std::max(rested, sent.at + walk * game_.Speed());
            }
        } else if (sent.Action() == "TokenTurn" && ChairOf(sent, me)->playerStatus == "TokenTurn") {
            EXPECT_GE(sent.at, rested - 1e-9) << "a token turn at " << sent.at;
            ++checked;
        }
    }
    // The loop would also pass if it had met no token turn at all.
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace ludo::devserver
