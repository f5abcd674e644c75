#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/AmqpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PostQueuePump.h"
#include "tests/support/TcpRelay.h"
#include "tests/unit/protocol/GameScreenFixture.h"
#include "transport/RabbitMQClient.h"

namespace protocol_test {
namespace {

using namespace std::chrono_literals;

// A second broker connection that plays the game server: it hears the requests on the request key and
// publishes on the player's and the table's keys.
class GameServer {
  public:
    GameServer(const ludo::AmqpSettings& settings, std::string exchange) : exchange_(std::move(exchange)) {
        client_.SetDeliveryHandler([this](const ludo::AmqpDelivery& delivery) {
            auto text = CompressAndDecomperassion::Decompress(
                std::span<const std::uint8_t>(delivery.body.data(), delivery.body.size()));
            std::lock_guard guard(lock_);
            requests_.push_back(TzCommon::Functions::ToObj_FromJson<Model::GamePlayRequest>(text.text));
        });
        EXPECT_TRUE(Await([&](auto done) { client_.Connect(settings, done); }).ok);
        EXPECT_TRUE(Await([&](auto done) { client_.DeclareExchange(exchange_, "direct", done); }).ok);
        ludo::AmqpResult queue = Await([&](auto done) { client_.DeclareQueue(done); });
        EXPECT_TRUE(queue.ok) << queue.error;
        EXPECT_TRUE(Await([&](auto done) {
                        client_.Bind(queue.value, exchange_, "BroadCast_PublicChannel", done);
                    }).ok);
        EXPECT_TRUE(Await([&](auto done) { client_.Consume(queue.value, done); }).ok);
    }
    ~GameServer() {
        Await([&](auto done) { client_.Close(done); });
    }
    bool Publish(const std::string& key, const std::string& text) {
        auto body = CompressAndDecomperassion::Compress(text).bytes;
        return Await([&](auto done) { client_.Publish(exchange_, key, body, done); }).ok;
    }
    std::vector<std::shared_ptr<Model::GamePlayRequest>> Requests() {
        std::lock_guard guard(lock_);
        return requests_;
    }

  private:
    ludo::AmqpResult Await(const std::function<void(ludo::AmqpClient::Done)>& start) {
        return ludo::PostQueuePump::Await(loop_, start);
    }

    std::string exchange_;
    ludo::PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    ludo::AmqpClient client_{loop_, owner_};
    std::mutex lock_;
    std::vector<std::shared_ptr<Model::GamePlayRequest>> requests_;
};

// The game screen on the application's real broker session, against a private RabbitMQ node.
class GameScreenBrokerTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        std::string error;
        node_ = ludo::BrokerNode::FromEnvironment(&error);
        ASSERT_TRUE(node_) << error;
        const std::string exchange = ludo::BrokerNode::TestExchange("ludo.game.");
        root.gameInfo_responnse->mq = std::make_shared<GameManager::Mq>(node_->PlainMq(exchange));
        // The node's plain listener is for a development environment only.
        root.environment_Select = GameManager::Environment::DevLocal;
        server_.emplace(node_->PlainSettings(), exchange);
        Root("RabbitMQClient").AddComponent<RabbitMQClient>();
        Step();
    }
    void TearDown() override {
        GameScreenTest::TearDown();
        server_.reset();
    }
    bool ServerHeard(std::size_t count) {
        return StepUntil([&] { return server_->Requests().size() >= count; }, 10s);
    }

    std::optional<ludo::BrokerNode> node_;
    std::optional<GameServer> server_;
};

TEST_F(GameScreenBrokerTest, AScreenJoinsItsTableAndPlaysThroughTheBroker) {
    // The screen is not given a session: it takes the application's.
    session.reset();
    OpenScreen();
    ASSERT_TRUE(RabbitMQClient::Instance->isConnectionStarted);

    ASSERT_TRUE(ServerHeard(1)) << "the table detail after subscribing";
    auto first = server_->Requests()[0];
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action, "TableDetail");
    EXPECT_EQ(first->tableId, "table-1");
    EXPECT_EQ(first->authorization, "token-xyz");
    EXPECT_TRUE(RabbitMQClient::Instance->PublicChannelIsConnected());

    const std::string chairs =
        "[" + Chair(0, "p-a") + "," + Chair(1, "p-me") + "," + Chair(2, "p-c") + "," + Chair(3, "p-d") + "]";
    ASSERT_TRUE(server_->Publish("BroadCast_Public_table-1",
                                 Message("TableDetail", 10, R"("tableStatus":"Turn","chairs":)" + chairs)));
    ASSERT_TRUE(StepUntil([&] { return journal.Count("ShowDetailTurn") == 1; }, 10s));
    EXPECT_EQ(comm->gameData->responsePacket->tableModel->chairs[0]->playerModel->playerId, "p-me");

    ASSERT_TRUE(server_->Publish("BroadCast_Private_secret", Message("Ping", 11)));
    ASSERT_TRUE(ServerHeard(2));
    EXPECT_EQ(server_->Requests()[1]->action, "Pong");
    EXPECT_EQ(server_->Requests()[1]->templateId, "tpl-1");
    EXPECT_EQ(server_->Requests()[1]->tableId, "");

    // The recovery after the table detail asked for the table channel again; the key is bound once.
    std::vector<std::string> keys;
    for (const auto& binding : node_->BindingsOf(RabbitMQClient::Instance->queueName)) {
        keys.push_back(binding.routingKey);
    }
    EXPECT_THAT(keys,
                ::testing::UnorderedElementsAre("BroadCast_Private_secret", "BroadCast_Public_table-1"));
}

// The broker cannot be reached when a pool player's screen opens; when it can again, the session's
// watchdog connects, and the screen still makes its first subscription and joins the pool.
TEST_F(GameScreenBrokerTest, APoolPlayerWhoseFirstConnectFailedJoinsThePoolWhenTheBrokerIsBack) {
    session.reset();
    ludo::LogCapture log;
    const auto mq = root.gameInfo_responnse->mq;
    root.gameInfo_responnse = MakeLaunch("", "tpl-1");
    root.gameInfo_responnse->mq = mq;
    const std::int32_t port = mq->amqpPort;
    std::optional<ludo::ClosedPort> down(std::in_place);
    mq->amqpPort = down->Port();
    OpenScreen();
    ASSERT_TRUE(StepUntil([&] { return log.CountStartingWith("[RabbitMQ] Connection Failed") >= 1; }, 10s));
    EXPECT_TRUE(server_->Requests().empty());

    mq->amqpPort = port;
    down.reset();
    ASSERT_TRUE(ServerHeard(1)) << "the pool is joined once the broker is back";
    ASSERT_TRUE(server_->Requests()[0]);
    EXPECT_EQ(server_->Requests()[0]->action, "JoinTemplatePool");
    EXPECT_EQ(server_->Requests()[0]->templateId, "tpl-1");
    EXPECT_TRUE(gets.empty()) << "nobody asks the server whether a player who never joined is matched";
}

// The network resets the connection and the session's watchdog brings it back at its first try, so the
// session never shows its popup nor tells the screen. A roll the player tapped in between was lost: the
// screen asks for the table detail once the session is back, and his next roll reaches the server.
TEST_F(GameScreenBrokerTest, ARollLostWhileTheNetworkResetTheConnectionIsFollowedByOneTableDetail) {
    session.reset();
    ludo::LogCapture log;
    ludo::TcpRelay relay(node_->AmqpPort());
    ASSERT_NE(relay.Port(), 0);
    root.gameInfo_responnse->mq->host = "127.0.0.1";
    root.gameInfo_responnse->mq->amqpPort = relay.Port();
    OpenScreen();
    ASSERT_TRUE(ServerHeard(1));
    ASSERT_EQ(server_->Requests()[0]->action, "TableDetail");

    relay.Cut();
    ASSERT_TRUE(StepUntil([] { return !RabbitMQClient::Instance->IsValid(); }, 10s));
    request->RollDice();
    EXPECT_EQ(log.Count("[RabbitMQ] Cannot send → Channel Closed"), 1u);

    ASSERT_TRUE(StepUntil([&] { return server_->Requests().size() >= 2; }, 20s, 0.05));
    EXPECT_EQ(server_->Requests()[1]->action, "TableDetail");
    StepFor(5, 0.05);
    EXPECT_EQ(server_->Requests().size(), 2u) << "asked once";
    // Under load the session's own fallback for a slow subscription may ask for the table once more
    // before the roll arrives; what matters is that the roll does arrive.
    request->RollDice();
    EXPECT_TRUE(StepUntil(
        [&] {
            const auto heard = server_->Requests();
            return std::any_of(heard.begin() + 2, heard.end(),
                               [](const auto& r) { return r->action == "RollDice"; });
        },
        10s))
        << "his next roll reaches the server";
}

}  // namespace
}  // namespace protocol_test
