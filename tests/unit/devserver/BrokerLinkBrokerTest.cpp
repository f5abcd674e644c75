#include "devserver/BrokerLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "devserver/GameRules.h"
#include "platform/codec/JsonMapper.h"
#include "platform/engine/SteadyClock.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/PostQueuePump.h"
#include "tests/unit/devserver/TestClient.h"
#include "wire/CompressAndDecomperassion.h"

namespace ludo::devserver {
namespace {

using namespace std::chrono_literals;
using RR = RequestResponseModel;

constexpr const char* kTemplates = R"({"templates": [
  {"templateId": "broker-4", "limit": "TurnLimit", "playerCount": 4, "betAmount": 10, "feeAmount": 1,
   "totalNumberOfWinners": 2, "everyWinnerWinningPercentage": [70, 30], "limitValue": 3, "turnTime": 600}
]})";

// The game server on the real broker node, on its own loop thread at a raised speed.
class BrokerLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        node_ = BrokerNode::FromEnvironment(&error);
        ASSERT_TRUE(node_) << error;
        exchange_ = BrokerNode::TestExchange("ludo.devserver.");
        auto settings = ServerSettings::Parse(kTemplates, error);
        ASSERT_TRUE(settings) << error;
        GameServer::Options options;
        options.botWait = 1;
        options.logEvents = false;
        options.loops = Loops();
        server_ = std::make_unique<GameServer>(game_, link_, *settings, options);
        loop_ = std::make_unique<ServerLoop>(*server_, completions_);
        link_.Attach(*loop_, *server_);
        if (Loops() > 0) {
            server_->SetHome([loop = loop_.get()](std::function<void()> job) { loop->Post(std::move(job)); });
            server_->StartLoops();
        }
        thread_ = std::thread([this] { loop_->Run(); });
        AmqpSettings broker = node_->PlainSettings();
        broker.recoveryInterval = 300ms;
        auto opened = std::make_shared<std::promise<AmqpResult>>();
        link_.Open(broker, exchange_, "0001",
                   [opened](const AmqpResult& result) { opened->set_value(result); });
        auto future = opened->get_future();
        ASSERT_EQ(future.wait_for(20s), std::future_status::ready);
        AmqpResult result = future.get();
        ASSERT_TRUE(result.ok) << result.error;
    }
    void TearDown() override {
        // As the program stops: no delivery after the session, no table's result after the game loops.
        if (thread_.joinable()) {
            auto closed = std::make_shared<std::promise<void>>();
            link_.Close([closed] { closed->set_value(); });
            closed->get_future().wait_for(20s);
        }
        if (server_) {
            server_->StopLoops();
        }
        if (loop_) {
            loop_->Stop();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Game loops of their own for the tables; none runs them on the server's loop.
    virtual int Loops() const { return 0; }

    GameServer::Launch Launch() {
        auto launch = loop_->Call([&] {
            std::string error;
            return server_->CreateLaunch("broker-4", "Broker Tester", error);
        });
        EXPECT_TRUE(launch && *launch);
        return **launch;
    }

    bool Paused() {
        return loop_->Call([&] { return server_->Clock().Paused(); }).value_or(false);
    }

    std::optional<BrokerNode> node_;
    std::string exchange_;
    SteadyClock real_;
    GameClock game_{real_, 25.0};
    PostQueue completions_;
    BrokerLink link_{completions_};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<ServerLoop> loop_;
    std::thread thread_;
};

// The table as a detail shows it, without what the clock changes by itself.
std::string Board(const RR::Response& detail) {
    RR::TableModel model = *detail.responsePacket->tableModel;
    model.tableTurnTimer = std::make_shared<RR::CustomTimer>();
    model.customTimer = std::make_shared<RR::CustomTimer>();
    return JsonMapper::Serialize(model);
}

TEST_F(BrokerLinkTest, APoolGameRunsToItsResultAndABrokerRestartLosesNothing) {
    GameServer::Launch me = Launch();
    TestClient client(node_->PlainSettings(), exchange_);
    AmqpResult opened = client.Open("BroadCast_Private_" + me.launch->secretKey);
    ASSERT_TRUE(opened.ok) << opened.error;

    client.Publish(RequestFor(*me.launch, "JoinTemplatePool"));
    auto joined = client.Next([](const RR::Response& m) { return m.action == "JoinTemplatePool"; });
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->success);
    auto assigned = client.Next([](const RR::Response& m) { return m.action == "GetTableDetails"; });
    ASSERT_TRUE(assigned) << "bots fill the pool";
    me.launch->tableId = assigned->responsePacket->tableId;
    ASSERT_TRUE(client.Bind("BroadCast_Public_" + me.launch->tableId).ok);
    client.Publish(RequestFor(*me.launch, "TableDetail"));
    auto first = client.Next([](const RR::Response& m) { return m.action == "TableDetail"; });
    ASSERT_TRUE(first);
    ASSERT_EQ(first->responsePacket->tableModel->chairs.size(), 4u);

    const std::string myId = me.launch->playerId;
    auto mine = [&](const RR::Response& m, const char* status) {
        auto chair = m.responsePacket->tableModel->GetChairByPlayerId(myId);
        return chair && chair->playerStatus == status && m.action == status;
    };
    auto play = [&](const RR::Response& m) {
        if (auto answer = AutoplayAnswer(m, *me.launch)) {
            client.Publish(*answer);
        }
    };

    // Play into the second round, up to one of my dice turns: the bots wait for me there.
    auto turn = client.Next(
        [&](const RR::Response& m) {
            return mine(m, "DiceTurn") && m.responsePacket->tableModel->roundCompleted >= 1;
        },
        60s, play);
    ASSERT_TRUE(turn);
    client.Publish(RequestFor(*me.launch, "TableDetail"));
    auto before = client.Next([](const RR::Response& m) { return m.action == "TableDetail"; });
    ASSERT_TRUE(before);
    EXPECT_EQ(before->responsePacket->tableModel->tableStatus, "Turn");

    ASSERT_TRUE(node_->StopNode());
    EXPECT_TRUE(PostQueuePump::DrainUntil(
        client.Loop(), [&] { return Paused(); }, 20s))
        << "game time stops with the broker";
    ASSERT_TRUE(node_->ResumeNode());
    ASSERT_TRUE(PostQueuePump::DrainUntil(
        client.Loop(), [&] { return !Paused() && client.Recoveries() > 0; }, 60s));

    // As the client does after a reconnection: ask for the table until the answer comes.
    std::shared_ptr<RR::Response> after;
    for (int attempt = 0; attempt < 20 && !after; ++attempt) {
        client.Publish(RequestFor(*me.launch, "TableDetail"));
        after = client.Next([](const RR::Response& m) { return m.action == "TableDetail"; }, 2s);
    }
    ASSERT_TRUE(after);
    EXPECT_EQ(Board(*after), Board(*before)) << "the table survived the broker's restart unchanged";
    EXPECT_GT(after->timeStamp, before->timeStamp);

    // And the game goes on to its end.
    client.Publish(RequestFor(*me.launch, "RollDice"));
    auto result = client.Next([](const RR::Response& m) { return m.action == "Result"; }, 120s, play);
    ASSERT_TRUE(result);
    const auto& winners = result->responsePacket->tableModel->winnerPlayerList;
    ASSERT_EQ(winners.size(), 4u);
    double paid = 0;
    for (const auto& line : winners) {
        paid += line->winningAmount;
    }
    EXPECT_NEAR(paid, 40, 0.05) << "the four bets";
    EXPECT_EQ(result->responsePacket->tableModel->roundCompleted, 3);
    EXPECT_EQ(client.Unreadable(), 0);
    EXPECT_GE(link_.Latency().Count(), 6u) << "every request handled is timed";
}

TEST_F(BrokerLinkTest, RequestsThatAreNotGzipJsonAreDroppedAndTheServerGoesOn) {
    GameServer::Launch me = Launch();
    TestClient client(node_->PlainSettings(), exchange_);
    ASSERT_TRUE(client.Open("BroadCast_Private_" + me.launch->secretKey).ok);
    PostQueue raw;
    auto alive = std::make_shared<int>(0);
    AmqpClient sender(raw, alive);
    ASSERT_TRUE(
        PostQueuePump::Await(raw, [&](auto done) { sender.Connect(node_->PlainSettings(), done); }).ok);
    for (const char* body : {"not gzip at all", ""}) {
        std::string text(body);
        ASSERT_TRUE(PostQueuePump::Await(raw, [&](auto done) {
                        sender.Publish(exchange_, BrokerLink::kRequestRoutingKey,
                                       std::vector<std::uint8_t>(text.begin(), text.end()), done);
                    }).ok);
    }
    auto garbage = CompressAndDecomperassion::Compress("{\"action\": 5");
    ASSERT_TRUE(PostQueuePump::Await(raw, [&](auto done) {
                    sender.Publish(exchange_, BrokerLink::kRequestRoutingKey, garbage.bytes, done);
                }).ok);
    client.Publish(RequestFor(*me.launch, "JoinTemplatePool"));
    auto joined = client.Next([](const RR::Response& m) { return m.action == "JoinTemplatePool"; });
    ASSERT_TRUE(joined) << "the server still answers";
    // The JSON that is no request is read on the broker's thread too, and dropped there.
    EXPECT_TRUE(PostQueuePump::DrainUntil(raw, [&] { return link_.Unreadable() == 3; }));
    EXPECT_EQ(link_.Received(), 4u);
    PostQueuePump::Await(raw, [&](auto done) { sender.Close(done); });
}

// Keeps the server's own loop busy, as a long job would, until it is released or goes.
class ServerLoopHold {
  public:
    explicit ServerLoopHold(ServerLoop& loop) {
        auto started = std::make_shared<std::promise<void>>();
        loop.Post([started, released = released_.get_future().share()] {
            started->set_value();
            released.wait();
        });
        started->get_future().wait();
    }
    ~ServerLoopHold() { Release(); }
    ServerLoopHold(const ServerLoopHold&) = delete;
    ServerLoopHold& operator=(const ServerLoopHold&) = delete;
    void Release() {
        if (!released) {
            released = true;
            released_.set_value();
        }
    }

  private:
    std::promise<void> released_;
    bool released = false;
};

// The tables on game loops of their own, where a seated player's requests for his table go from the
// broker's thread straight to its loop.
class BrokerLinkOnLoopsTest : public BrokerLinkTest {
  protected:
    int Loops() const override { return 2; }

    // Joins the pool and waits for the table, bound to its key.
    void TakeTable(TestClient& client, GameServer::Launch& me) {
        ASSERT_TRUE(client.Open("BroadCast_Private_" + me.launch->secretKey).ok);
        client.Publish(RequestFor(*me.launch, "JoinTemplatePool"));
        auto assigned = client.Next([](const RR::Response& m) { return m.action == "GetTableDetails"; });
        ASSERT_TRUE(assigned) << "bots fill the pool";
        me.launch->tableId = assigned->responsePacket->tableId;
        ASSERT_TRUE(client.Bind("BroadCast_Public_" + me.launch->tableId).ok);
    }

    GameServer::Stats Stats() {
        return loop_->Call([&] { return server_->CurrentStats(); }).value_or(GameServer::Stats{});
    }
};

TEST_F(BrokerLinkOnLoopsTest, ASeatedPlayersRollAndMoveAreAnsweredWhileTheServersLoopIsBusy) {
    GameServer::Launch me = Launch();
    TestClient client(node_->PlainSettings(), exchange_);
    TakeTable(client, me);
    const std::string myId = me.launch->playerId;
    auto mine = [&](const char* status) {
        return [&, status](const RR::Response& m) {
            auto chair = m.responsePacket->tableModel->GetChairByPlayerId(myId);
            return m.action == status && chair && chair->playerStatus == status;
        };
    };
    {
        ServerLoopHold hold(*loop_);
        client.Publish(RequestFor(*me.launch, "TableDetail"));
        ASSERT_TRUE(client.Next([](const RR::Response& m) { return m.action == "TableDetail"; }));
        ASSERT_TRUE(client.Next(mine("DiceTurn"), 60s));
        client.Publish(RequestFor(*me.launch, "RollDice"));
        ASSERT_TRUE(client.Next([](const RR::Response& m) { return m.action == "DiceRolled"; }));
        auto tokenTurn = client.Next(mine("TokenTurn"));
        ASSERT_TRUE(tokenTurn);
        auto move = AutoplayAnswer(*tokenTurn, *me.launch);
        ASSERT_TRUE(move);
        client.Publish(*move);
        auto played = client.Next([](const RR::Response& m) { return m.action == "TokenPlayed"; });
        ASSERT_TRUE(played);
        ASSERT_FALSE(played->responsePacket->tableModel->tokenMovements.empty());
        EXPECT_EQ(played->responsePacket->tableModel->tokenMovements[0]->tokenIndex, move->tokenIndex);
    }
    EXPECT_EQ(link_.IntakeCounts().passed, 3u) << "the detail, the roll and the move";
    EXPECT_EQ(link_.IntakeCounts().pending, 0u);
    EXPECT_EQ(Stats().requests, 4u) << "and the join: each request counted once";
    EXPECT_EQ(link_.Latency().Count(), 4u) << "and timed once";
}

// While a request of his waits for the server's loop, his later request for the table waits behind it:
// the table's answers come in the order he asked.
TEST_F(BrokerLinkOnLoopsTest, ARequestWaitingForTheServersLoopKeepsHisLaterTableRequestBehindIt) {
    GameServer::Launch me = Launch();
    TestClient client(node_->PlainSettings(), exchange_);
    TakeTable(client, me);
    const std::uint64_t received = link_.Received();
    const std::uint64_t queued = link_.IntakeCounts().queued;
    ServerLoopHold hold(*loop_);
    // A join of a seated player sends him back to his table, on the table's loop.
    client.Publish(RequestFor(*me.launch, "JoinTemplatePool"));
    client.Publish(RequestFor(*me.launch, "TableDetail"));
    ASSERT_TRUE(PostQueuePump::DrainUntil(
        client.Loop(),
        [&] { return link_.IntakeCounts().queued + link_.IntakeCounts().passed >= queued + 2; }, 20s));
    EXPECT_EQ(link_.Received(), received + 2);
    EXPECT_EQ(link_.IntakeCounts().passed, 0u) << "the detail waits behind the join";
    hold.Release();
    auto first = client.Next(
        [](const RR::Response& m) { return m.action == "GetTableDetails" || m.action == "TableDetail"; });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action, "GetTableDetails");
    ASSERT_TRUE(client.Next([](const RR::Response& m) { return m.action == "TableDetail"; }));

    // With nothing of his left at the server's loop, his next one goes straight again.
    ServerLoopHold again(*loop_);
    client.Publish(RequestFor(*me.launch, "TableDetail"));
    ASSERT_TRUE(client.Next([](const RR::Response& m) { return m.action == "TableDetail"; }));
    EXPECT_EQ(link_.IntakeCounts().passed, 1u);
}

}  // namespace
}  // namespace ludo::devserver
