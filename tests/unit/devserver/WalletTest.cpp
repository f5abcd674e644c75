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
        std::string error;
        options.accounts = AccountStore::Open(folder_.Path() / "ludo.sqlite", error);
        ASSERT_TRUE(options.accounts) << error;
        Make(options);
    }

    std::int64_t Balance(const TestPlayer& player) {
        return server_->Accounts().Find(player.playerId).value().balance;
    }

    std::vector<std::string> Kinds(const TestPlayer& player) {
        std::vector<std::string> kinds;
        for (const auto& line : server_->Accounts().History(player.playerId, 20)) {
            kinds.push_back(line.kind);
        }
        return kinds;
    }

    testing::TempFolder folder_;
};

TEST_F(WalletTest, TheEntryIsTakenWhenTheTableOpensAndThePrizesArePaidAtTheResult) {
    TestPlayer me = Launch("strategy");
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit);
    Send(me, "JoinTemplatePool");
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit) << "nothing is taken in the pool";
    JoinAndTakeTable(me);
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
    ASSERT_GT(won, 0) << "the strategy game ties, both share the pool";
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit - 5500 + Cashier::Paise(won));
    EXPECT_EQ(Kinds(me), (std::vector<std::string>{"prize", "entry", "welcome"}));
    EXPECT_TRUE(server_->Accounts().OpenEntries().empty());
}

TEST_F(WalletTest, APlayerWhoCannotPayTheEntryIsRefusedAtThePool) {
    TestPlayer me = Launch("dear");
    const std::int64_t left = Balance(me);
    ASSERT_LT(left, 45000 + 6000) << "less than the entry, a bet of 450 and a fee of 60";
    Send(me, "JoinTemplatePool");
    const auto refused = To(me.PrivateKey(), "JoinTemplatePool");
    ASSERT_FALSE(refused.empty());
    EXPECT_FALSE(refused.back()->message->success);
    EXPECT_EQ(refused.back()->message->message, "Your balance is too low for this table.");
    EXPECT_EQ(server_->CurrentStats().waiting, 0u);
    EXPECT_EQ(Balance(me), left);
}

TEST_F(WalletTest, ATableThatEndsWithoutAResultIsRefundedWhenTheServerStartsAgain) {
    StartOnFile();
    TestPlayer me = Launch("duel", "Stopped");
    JoinAndTakeTable(me);
    ASSERT_NE(RunUntil([&](const SentMessage& m) { return m.Action() == "DiceTurn"; }), nullptr);
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit - 1000);
    // The process stops in the middle of the game; the next one starts on the same file.
    server_.reset();
    StartOnFile();
    EXPECT_EQ(Balance(me), AccountStore::kWelcomeCredit);
    EXPECT_EQ(Kinds(me), (std::vector<std::string>{"refund", "entry", "welcome"}));
    EXPECT_THAT(server_->Accounts().History(me.playerId, 1).at(0).text, HasSubstr(me.tableId));
    TestPlayer again = Launch("duel", "Stopped");
    EXPECT_EQ(again.playerId, me.playerId) << "the same user after the restart";
    server_.reset();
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
    Advance(resultAt + 29 - game_.Now());
    Send(me, "TableDetail");
    const SentMessage* detail = To(me.PrivateKey()).back();
    EXPECT_EQ(detail->Action(), "TableDetail");
    EXPECT_TRUE(detail->message->success);
    EXPECT_EQ(detail->Model().tableStatus, "Result");
    EXPECT_EQ(detail->Model().winnerPlayerList.size(), 2u);
    Advance(2);
    Send(me, "TableDetail");
    const SentMessage* refused = To(me.PrivateKey()).back();
    EXPECT_FALSE(refused->message->success);
    EXPECT_EQ(refused->message->message, "Invalid table selection.");
}

// A server four times faster than real time, as ./ludo play runs one.
class FastServerTest : public ::testing::Test {
  protected:
    FastServerTest() {
        std::string error;
        auto settings = ServerSettings::Parse(R"({"templates": [
          {"templateId": "timed", "limit": "TimeLimit", "playerCount": 2, "betAmount": 10, "feeAmount": 1,
           "totalNumberOfWinners": 1, "everyWinnerWinningPercentage": [100], "limitValue": 60, "turnTime": 10}]})",
                                              error);
        GameServer::Options options;
        options.botWait = 2;
        options.seed = 3;
        options.logEvents = false;
        server_ = std::make_unique<GameServer>(game_, sink_, *settings, options);
    }

    ManualClock real_;
    GameClock game_{real_, 4.0};
    RecordingSink sink_{game_};
    std::unique_ptr<GameServer> server_;
};

TEST_F(FastServerTest, TheTimesOnTheWireAreRealSeconds) {
    std::string error;
    auto launch = server_->CreateLaunch("timed", "Quick", error);
    ASSERT_TRUE(launch) << error;
    RequestResponseModel::GamePlayRequest request;
    request.authorization = launch->launch->authorization->accessToken;
    request.action = "JoinTemplatePool";
    request.templateId = "timed";
    server_->Handle(request);
    std::string tableId;
    const SentMessage* myTurn = nullptr;
    const SentMessage* firstStep = nullptr;
    std::size_t seen = 0;
    for (int step = 0; step < 10000 && !firstStep; ++step) {
        auto next = server_->NextDue();
        ASSERT_TRUE(next);
        real_.Advance(std::max(0.0, (*next - game_.Now()) / 4));
        server_->RunDue();
        for (; seen < sink_.messages.size() && !firstStep; ++seen) {
            const SentMessage& sent = sink_.messages[seen];
            if (sent.Action() == "GetTableDetails" && tableId.empty()) {
                tableId = sent.message->responsePacket->tableId;
                request.action = "TableDetail";
                request.tableId = tableId;
                server_->Handle(request);
            }
            auto chair = sent.message->responsePacket->tableModel->GetChairByPlayerId(launch->user->playerId);
            if (myTurn == nullptr && sent.Action() == "DiceTurn" && chair &&
                chair->playerStatus == "DiceTurn") {
                myTurn = &sent;
            } else if (myTurn != nullptr && sent.Action() == "DiceRolled") {
                firstStep = &sent;
            }
        }
    }
    ASSERT_NE(myTurn, nullptr);
    ASSERT_NE(firstStep, nullptr);
    const auto& config = *myTurn->Model().tableConfig;
    EXPECT_EQ(config.turnTime, 3) << "10 game seconds at four times: 2.5, to the whole second";
    EXPECT_FLOAT_EQ(config.limitValue, 15);
    EXPECT_EQ(myTurn->Model().tableTurnTimer->countDown, 3);
    // He did not roll: the server rolls for him when the three real seconds on the wire are over.
    EXPECT_DOUBLE_EQ(firstStep->at - myTurn->at, 3 * 4);
}

}  // namespace
}  // namespace ludo::devserver
