#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "app/GameManager.h"
#include "platform/net/AmqpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PostQueuePump.h"
#include "tests/support/TcpRelay.h"
#include "transport/RabbitMQClient.h"
#include "wire/CompressAndDecomperassion.h"

namespace ludo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;
using namespace std::chrono_literals;

struct Delivery {
    std::vector<std::uint8_t> body;
    std::string routingKey;
    std::thread::id thread;
};

// A second broker connection beside the session: it plays the game server, listening on the request
// key and publishing on the player's and the table's keys.
class ServerSide {
  public:
    ServerSide(const AmqpSettings& settings, const std::string& exchange, const std::string& type = "direct")
        : exchange_(exchange) {
        client_.SetDeliveryHandler([this](const AmqpDelivery& delivery) {
            std::lock_guard guard(lock_);
            received_.emplace_back(delivery.body.begin(), delivery.body.end());
        });
        EXPECT_TRUE(Await([&](auto done) { client_.Connect(settings, done); }).ok);
        EXPECT_TRUE(Await([&](auto done) { client_.DeclareExchange(exchange_, type, done); }).ok);
    }
    ~ServerSide() {
        Await([&](auto done) { client_.Close(done); });
    }

    void ListenOn(const std::string& key) {
        AmqpResult queue = Await([&](auto done) { client_.DeclareQueue(done); });
        ASSERT_TRUE(queue.ok) << queue.error;
        ASSERT_TRUE(Await([&](auto done) { client_.Bind(queue.value, exchange_, key, done); }).ok);
        ASSERT_TRUE(Await([&](auto done) { client_.Consume(queue.value, done); }).ok);
    }
    bool Publish(const std::string& key, const std::vector<std::uint8_t>& body) {
        return Await([&](auto done) { client_.Publish(exchange_, key, body, done); }).ok;
    }
    std::vector<std::vector<std::uint8_t>> Received() {
        std::lock_guard guard(lock_);
        return received_;
    }

  private:
    AmqpResult Await(const std::function<void(AmqpClient::Done)>& start) {
        return PostQueuePump::Await(loop_, start);
    }

    std::string exchange_;
    PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    AmqpClient client_{loop_, owner_};
    std::mutex lock_;
    std::vector<std::vector<std::uint8_t>> received_;
};

class RabbitMQClientBrokerTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        std::string error;
        node_ = BrokerNode::FromEnvironment(&error);
        ASSERT_TRUE(node_) << error;
        exchange_ = BrokerNode::TestExchange("ludo.session.");

        ViewObject& rootObject = Root("GameManager");
        root_ = &rootObject.AddComponent<GameManager>();
        root_->Loader_Obj = rootObject.CreateChild("Loader_Obj").GetHandle();
        root_->Loader_Obj->SetActive(false);
        UsePlainBroker();

        ViewObject& sessionObject = Root("RabbitMQClient");
        session_ = &sessionObject.AddComponent<RabbitMQClient>();
        session_->network_Obj = sessionObject.CreateChild("network_Obj").GetHandle();
        session_->network_Obj->SetActive(false);
        session_->trustedCaFile = node_->CaFile();
        session_->messageCallback = [this](std::vector<std::uint8_t> body, std::string key) {
            std::lock_guard guard(deliveriesLock_);
            deliveries_.push_back({std::move(body), std::move(key), std::this_thread::get_id()});
        };
        session_->connectCallback = [this] { ++connectCallbacks_; };
        Step();
    }

    // The next test starts without a session of this one still closing.
    void TearDown() override {
        testing::EngineTest::TearDown();
        EXPECT_TRUE(AmqpClient::WaitForClosedSessions(30s));
    }

    void UsePlainBroker() {
        auto launch = std::make_shared<GameManager::GameInfo_Response>();
        launch->mq = std::make_shared<GameManager::Mq>(node_->PlainMq(exchange_));
        root_->gameInfo_responnse = launch;
    }
    GameManager::Mq& Mq() { return *root_->gameInfo_responnse->mq; }

    bool Connect() {
        bool connected = false;
        session_->Connect([&] { connected = true; });
        return StepUntil([&] { return connected; }, 10s);
    }
    bool Subscribe(const std::string& player, const std::string& table) {
        session_->player_RoutingKey = player;
        session_->table_RoutingKey = table;
        bool subscribed = false;
        session_->SubscribeQueue([&](bool ok, const std::string&) { subscribed = ok; });
        return StepUntil([&] { return subscribed; }, 10s);
    }
    std::vector<std::string> BoundKeys() {
        std::vector<std::string> keys;
        for (const auto& binding : node_->BindingsOf(session_->queueName)) {
            EXPECT_EQ(binding.exchange, exchange_);
            keys.push_back(binding.routingKey);
        }
        return keys;
    }
    std::vector<Delivery> Deliveries() {
        std::lock_guard guard(deliveriesLock_);
        return deliveries_;
    }
    bool PopupShown() { return session_->network_Obj->ActiveSelf(); }
    // The broker drops an exclusive, auto-deleted queue with its last consumer or its connection, which
    // it may finish just after answering.
    bool QueueGone(const std::string& queue) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            auto queues = node_->Queues();
            if (std::find(queues.begin(), queues.end(), queue) == queues.end()) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
    }

    std::optional<BrokerNode> node_;
    std::string exchange_;
    GameManager* root_ = nullptr;
    RabbitMQClient* session_ = nullptr;
    LogCapture log_;
    int connectCallbacks_ = 0;
    std::mutex deliveriesLock_;
    std::vector<Delivery> deliveries_;
};

struct KeysCase {
    const char* name;
    const char* player;
    const char* table;
    std::vector<std::string> keys;
    friend void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }
};

class RabbitMQClientKeysBrokerTest : public RabbitMQClientBrokerTest,
                                     public ::testing::WithParamInterface<KeysCase> {};

TEST_P(RabbitMQClientKeysBrokerTest, BindsOneQueueToExactlyTheGameKeysWithOneConsumerEach) {
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(session_->IsValid());
    EXPECT_EQ(log_.Count("[RabbitMQ] Connected"), 1u);
    ASSERT_TRUE(Subscribe(GetParam().player, GetParam().table));

    EXPECT_THAT(session_->routingKeys, ElementsAreArray(GetParam().keys));
    EXPECT_THAT(BoundKeys(), UnorderedElementsAreArray(GetParam().keys));
    EXPECT_THAT(session_->queueName, StartsWith("amq.gen-"));
    ASSERT_THAT(session_->consumerMap, SizeIs(GetParam().keys.size()));
    std::set<std::string> tags;
    for (const auto& key : GetParam().keys) {
        EXPECT_TRUE(session_->IsSubscribed(key));
        tags.insert(session_->consumerMap.at(key));
    }
    EXPECT_EQ(tags.size(), GetParam().keys.size());
    EXPECT_EQ(log_.Count("[RabbitMQ] Subscribed Channels"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RabbitMQClientKeysBrokerTest,
    ::testing::Values(KeysCase{"PlayerOnly", "s1", "", {"BroadCast_Private_s1"}},
                      KeysCase{"PlayerAndTable", "s1", "t1", {"BroadCast_Private_s1", "BroadCast_Public_t1"}},
                      KeysCase{"TableOnly", "", "t1", {"BroadCast_Public_t1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RabbitMQClientBrokerTest, AResubscriptionReplacesTheQueueAndTracksTheTableKey) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s2", ""));
    std::string firstQueue = session_->queueName;
    EXPECT_FALSE(session_->PublicChannelIsConnected());

    ASSERT_TRUE(Subscribe("s2", "t2"));
    EXPECT_NE(session_->queueName, firstQueue);
    EXPECT_EQ(log_.Count("[RabbitMQ] Unsubscribed Game Channels"), 2u);
    EXPECT_TRUE(session_->PublicChannelIsConnected());
    // The broker removes the exclusive queue with its last consumer.
    EXPECT_TRUE(QueueGone(firstQueue));

    session_->table_RoutingKey = "t3";
    EXPECT_FALSE(session_->PublicChannelIsConnected());

    bool done = false;
    session_->UnSubscribeSingle("BroadCast_Public_t2", [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(log_.Count("[RabbitMQ] Unsubscribed from RoutingKey: BroadCast_Public_t2"), 1u);
    EXPECT_FALSE(session_->IsSubscribed("BroadCast_Public_t2"));
    EXPECT_THAT(BoundKeys(), ElementsAre("BroadCast_Private_s2"));

    done = false;
    session_->UnSubscribeSingle("BroadCast_Public_t2", [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(log_.Count("[RabbitMQ] No consumer exists for → BroadCast_Public_t2"), 1u);
}

// The other key's consumer shares the queue, so a key that stayed bound would go on delivering through it
// and another table's events would be merged into ours.
TEST_F(RabbitMQClientBrokerTest, AnUnsubscribedKeyDeliversNothingMoreWhileTheOtherGoesOn) {
    ServerSide server(node_->PlainSettings(), exchange_);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s9", "t9"));
    bool done = false;
    session_->UnSubscribeSingle("BroadCast_Public_t9", [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_THAT(BoundKeys(), ElementsAre("BroadCast_Private_s9"));
    EXPECT_THAT(session_->routingKeys, ElementsAre("BroadCast_Private_s9", "BroadCast_Public_t9"));
    EXPECT_FALSE(session_->PublicChannelIsConnected());
    EXPECT_TRUE(session_->IsSubscribed("BroadCast_Private_s9"));

    auto text = [](const char* json) { return CompressAndDecomperassion::Compress(json).bytes; };
    ASSERT_TRUE(server.Publish("BroadCast_Public_t9", text(R"({"action":"DiceRolled"})")));
    ASSERT_TRUE(server.Publish("BroadCast_Private_s9", text(R"({"action":"TokenTurn"})")));
    // The queue keeps the order of its messages, so once the second is here the first would be too.
    ASSERT_TRUE(StepUntil([&] { return !Deliveries().empty(); }));
    std::vector<Delivery> got = Deliveries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].routingKey, "BroadCast_Private_s9");
    EXPECT_EQ(got[0].body, text(R"({"action":"TokenTurn"})"));
}

TEST_F(RabbitMQClientBrokerTest, AFailedCancelIsLoggedAndTheNextOperationStillRuns) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s7", "t7"));
    // A publish to an exchange the broker lacks makes the broker close the channel, so the cancel
    // right after it fails.
    session_->RMQ_Exchange = exchange_ + ".missing";
    session_->SendMessage("{}");
    bool unsubscribed = false;
    session_->UnSubscribeSingle("BroadCast_Public_t7", [&] { unsubscribed = true; });
    bool next = false;
    session_->CloseAsync([&] { next = true; });
    ASSERT_TRUE(StepUntil([&] { return next; }, 10s));
    EXPECT_FALSE(unsubscribed);
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] Unsubscribe Error → "), 1u);
}

TEST_F(RabbitMQClientBrokerTest, ARequestReachesTheServerAsGzipJsonOnThePublicChannel) {
    ServerSide server(node_->PlainSettings(), exchange_);
    server.ListenOn("BroadCast_PublicChannel");
    ASSERT_TRUE(Connect());
    const std::string request = R"({"action":"RollDice","tableId":"t4","text":"₹ 10"})";
    session_->SendMessage(request);
    ASSERT_TRUE(StepUntil([&] { return !server.Received().empty(); }));

    std::vector<std::uint8_t> body = server.Received().front();
    ASSERT_GE(body.size(), 18u);
    EXPECT_EQ(body[0], 0x1f);
    EXPECT_EQ(body[1], 0x8b);
    CompressAndDecomperassion::Decompressed text = CompressAndDecomperassion::Decompress(body);
    ASSERT_TRUE(text.ok) << text.error;
    EXPECT_EQ(text.text, request);
}

TEST_F(RabbitMQClientBrokerTest, DeliveriesOnBothKeysReachTheCallbackOnceOnTheDeliveryThread) {
    ServerSide server(node_->PlainSettings(), exchange_);
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s5", "t5"));
    auto one = CompressAndDecomperassion::Compress(R"({"action":"TokenTurn"})").bytes;
    auto two = CompressAndDecomperassion::Compress(R"({"action":"DiceRolled"})").bytes;
    auto last = CompressAndDecomperassion::Compress(R"({"action":"Ping"})").bytes;
    ASSERT_TRUE(server.Publish("BroadCast_Private_s5", one));
    ASSERT_TRUE(server.Publish("BroadCast_Public_t5", two));
    ASSERT_TRUE(server.Publish("BroadCast_Private_s5", last));
    // The one queue keeps the order of its messages, so a copy of the first two would come before this.
    ASSERT_TRUE(StepUntil([&] { return !Deliveries().empty() && Deliveries().back().body == last; }));

    std::vector<Delivery> got = Deliveries();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, one);
    EXPECT_EQ(got[0].routingKey, "BroadCast_Private_s5");
    EXPECT_EQ(got[1].body, two);
    EXPECT_EQ(got[1].routingKey, "BroadCast_Public_t5");
    EXPECT_NE(got[0].thread, std::this_thread::get_id());
}

TEST_F(RabbitMQClientBrokerTest, AfterTheNodeRestartsTheWatchdogBringsTheSessionBackAndTellsOnce) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s6", "t6"));
    session_->isConnectionStarted = true;
    root_->isDebug = true;

    ASSERT_TRUE(node_->StopNode());
    ASSERT_TRUE(StepUntil([&] { return PopupShown(); }, 30s, 0.05));
    EXPECT_TRUE(session_->isconn);
    EXPECT_FALSE(session_->IsValid());
    EXPECT_GE(log_.Count("Reconnecting..."), 1u);
    EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] Connection Failed"), HasSubstr("cannot connect"));
    // Failed retries while the node is down do not count as the connection coming back.
    ASSERT_TRUE(
        StepUntil([&] { return log_.CountStartingWith("[RabbitMQ] Connection Failed") >= 3; }, 30s, 0.05));
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(connectCallbacks_, 0);

    ASSERT_TRUE(node_->ResumeNode());
    // The watchdog's reconnect subscribes the current keys again on a fresh queue.
    ASSERT_TRUE(StepUntil([&] { return log_.Count("[RabbitMQ] Subscribed Channels") == 2; }, 60s, 0.05));
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(session_->isconn);
    EXPECT_TRUE(session_->PublicChannelIsConnected());
    EXPECT_EQ(connectCallbacks_, 1);
    EXPECT_FALSE(root_->Loader_Obj->ActiveSelf());
    EXPECT_THAT(BoundKeys(), UnorderedElementsAreArray({"BroadCast_Private_s6", "BroadCast_Public_t6"}));
    StepFor(7, 0.05);
    EXPECT_EQ(connectCallbacks_, 1);
    EXPECT_FALSE(session_->reconnecting);

    ServerSide server(node_->PlainSettings(), exchange_);
    ASSERT_TRUE(server.Publish("BroadCast_Public_t6", CompressAndDecomperassion::Compress("{}").bytes));
    EXPECT_TRUE(StepUntil([&] { return !Deliveries().empty(); }));
}

// The table's recovery hangs on the connection callback: a session without a popup object still tells
// once when the connection it lost comes back, and never for a first connect that just worked.
TEST_F(RabbitMQClientBrokerTest, WithoutAPopupTheConnectionComingBackIsStillToldOnce) {
    session_->network_Obj.Reset();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(connectCallbacks_, 0);
    session_->CloseAsync();
    ClosedPort refusing;
    const std::int32_t port = Mq().amqpPort;
    Mq().amqpPort = refusing.Port();
    session_->isConnectionStarted = true;
    ASSERT_TRUE(
        StepUntil([&] { return log_.CountStartingWith("[RabbitMQ] Connection Failed") >= 1; }, 30s, 0.05));
    EXPECT_EQ(connectCallbacks_, 0);

    Mq().amqpPort = port;
    ASSERT_TRUE(StepUntil([&] { return connectCallbacks_ == 1; }, 30s, 0.05));
    EXPECT_TRUE(session_->IsValid());
    EXPECT_FALSE(session_->isconn) << "no popup was shown";
    StepFor(7, 0.05);
    EXPECT_EQ(connectCallbacks_, 1);
}

// A network that resets the connection while the broker stays up: the watchdog's first attempt brings
// the session back at once, with no failed attempt and no popup in between, and the table still hears
// once that the connection it lost is back, so that it asks for what it missed.
TEST_F(RabbitMQClientBrokerTest, AConnectionResetThatTheFirstRetryMendsIsStillToldOnce) {
    TcpRelay relay(node_->AmqpPort());
    ASSERT_NE(relay.Port(), 0);
    Mq().host = "127.0.0.1";
    Mq().amqpPort = relay.Port();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s11", "t11"));
    session_->isConnectionStarted = true;
    StepFor(4, 0.05);
    EXPECT_EQ(connectCallbacks_, 0);

    relay.Cut();
    ASSERT_TRUE(StepUntil([&] { return log_.Count("[RabbitMQ] Subscribed Channels") == 2; }, 30s, 0.05));
    EXPECT_EQ(connectCallbacks_, 1);
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] Connection Failed"), 0u);
    EXPECT_TRUE(session_->PublicChannelIsConnected());
    EXPECT_THAT(BoundKeys(), UnorderedElementsAreArray({"BroadCast_Private_s11", "BroadCast_Public_t11"}));
    StepFor(7, 0.05);
    EXPECT_EQ(connectCallbacks_, 1);
}

// The AMQP layer's own recovery would bring the session back beside the watchdog: unannounced (no
// connection callback, so no resynchronisation of the table) and even while no connection is wanted.
// A client of the layer with that recovery on, on the same schedule, shows when it would have happened.
TEST_F(RabbitMQClientBrokerTest, AcrossANodeRestartOnlyTheWatchdogBringsTheSessionBack) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s11", "t11"));
    PostQueue witnessLoop;
    auto witnessOwner = std::make_shared<int>(0);
    AmqpClient witness(witnessLoop, witnessOwner);
    bool witnessBack = false;
    witness.SetEventHandler([&](const AmqpEvent& event) {
        witnessBack = witnessBack || event.kind == AmqpEvent::Kind::ConnectionRecovered;
    });
    AmqpSettings recovering = RabbitMQClient::BuildFactory(Mq());
    ASSERT_TRUE(recovering.automaticRecovery);
    ASSERT_TRUE(PostQueuePump::Await(witnessLoop, [&](auto done) { witness.Connect(recovering, done); }).ok);

    ASSERT_TRUE(node_->StopNode());
    ASSERT_TRUE(StepUntil([&] { return !session_->IsValid(); }, 30s));
    ASSERT_TRUE(node_->ResumeNode());
    ASSERT_TRUE(StepUntil(
        [&] {
            witnessLoop.Drain();
            return witnessBack;
        },
        60s));
    // Lost at the same moment and retrying on the same schedule, the session would be back by now.
    EXPECT_FALSE(StepUntil([&] { return session_->IsValid(); }, 2s));

    session_->isConnectionStarted = true;
    ASSERT_TRUE(StepUntil([&] { return log_.Count("[RabbitMQ] Subscribed Channels") == 2; }, 30s, 0.05));
    EXPECT_TRUE(session_->PublicChannelIsConnected());
    EXPECT_THAT(BoundKeys(), UnorderedElementsAreArray({"BroadCast_Private_s11", "BroadCast_Public_t11"}));
    PostQueuePump::Await(witnessLoop, [&](auto done) { witness.Close(done); });
}

struct TlsCase {
    const char* name;
    const char* host;
    bool connects;
    friend void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }
};

class RabbitMQClientTlsBrokerTest : public RabbitMQClientBrokerTest,
                                    public ::testing::WithParamInterface<TlsCase> {};

TEST_P(RabbitMQClientTlsBrokerTest, ChecksTheBrokerCertificateAgainstTheHostName) {
    Mq().host = GetParam().host;
    Mq().amqpPort = node_->AmqpsPort();
    Mq().sslEnable = true;
    bool connected = false;
    session_->Connect([&] { connected = true; });
    ASSERT_TRUE(StepUntil([&] { return connected || PopupShown(); }));
    EXPECT_EQ(connected, GetParam().connects);
    EXPECT_EQ(session_->IsValid(), GetParam().connects);
    EXPECT_EQ(PopupShown(), !GetParam().connects);
    EXPECT_TRUE(session_->RMQ_SSLEnable);
    if (GetParam().connects) {
        EXPECT_EQ(log_.Count("[RabbitMQ] Connected"), 1u);
    } else {
        EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] Connection Failed"), HasSubstr("cannot connect"));
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, RabbitMQClientTlsBrokerTest,
                         ::testing::Values(TlsCase{"RightName", "localhost", true},
                                           TlsCase{"NameNotInCertificate", "127.0.0.1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RabbitMQClientBrokerTest, SendingOnAClosedChannelIsLoggedAndDropped) {
    ServerSide server(node_->PlainSettings(), exchange_);
    server.ListenOn("BroadCast_PublicChannel");
    ASSERT_TRUE(Connect());
    bool closed = false;
    session_->CloseAsync([&] { closed = true; });
    ASSERT_TRUE(StepUntil([&] { return closed; }));
    EXPECT_FALSE(session_->IsValid());

    EXPECT_FALSE(session_->SendMessage(R"({"action":"lost"})"));
    EXPECT_EQ(log_.Count("[RabbitMQ] Cannot send → Channel Closed"), 1u);
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(session_->SendMessage(R"({"action":"kept"})"));
    // A request that went out while the channel was closed would have reached the server's queue first.
    ASSERT_TRUE(StepUntil([&] { return !server.Received().empty(); }));
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(CompressAndDecomperassion::Decompress(server.Received()[0]).text, R"({"action":"kept"})");
}

// A player's own broker user may publish only requests and bind only his own keys. What the broker
// refuses closes the channel: the session says why, and comes back through the watchdog as after a lost
// connection, so that the table asks for what it missed.
TEST_F(RabbitMQClientBrokerTest, ARefusedPublishOrBindIsLoggedAndTheSessionAndTheTableRecover) {
    const std::string user = "player-" + exchange_;
    BrokerNode::UserRights rights;
    rights.configure = "^amq\\.gen-.*";
    rights.topicExchange = exchange_;
    rights.topicWrite = "^BroadCast_PublicChannel$";
    rights.topicRead = "^BroadCast_Private_p12$";
    ASSERT_TRUE(node_->AddUser(user, "secret", rights));
    ServerSide server(node_->PlainSettings(), exchange_, "topic");
    server.ListenOn("BroadCast_PublicChannel");
    Mq().userName = user;
    Mq().password = "secret";
    Mq().exchangeType = "topic";
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("p12", ""));
    session_->isConnectionStarted = true;

    // What a hostile client does: a message on a table's key.
    session_->message_RoutingKey = "BroadCast_Public_t12";
    session_->SendMessage(R"({"action":"forged"})");
    ASSERT_TRUE(StepUntil([&] { return PopupShown(); }, 10s, 0.05));
    EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] Channel Closed by the broker → "),
                HasSubstr("403 ACCESS_REFUSED"));
    EXPECT_FALSE(session_->IsValid());
    session_->message_RoutingKey = RabbitMQClient::kRequestRoutingKey;
    ASSERT_TRUE(StepUntil([&] { return log_.Count("[RabbitMQ] Subscribed Channels") == 2; }, 30s, 0.05));
    EXPECT_EQ(connectCallbacks_, 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_THAT(BoundKeys(), ElementsAre("BroadCast_Private_p12"));
    session_->SendMessage(R"({"action":"after"})");
    ASSERT_TRUE(StepUntil([&] { return !server.Received().empty(); }));
    EXPECT_EQ(CompressAndDecomperassion::Decompress(server.Received()[0]).text, R"({"action":"after"})");

    // A table key he may not bind: the caller hears why, and so does the watchdog's resubscription of
    // the same keys after it has brought the session back.
    session_->table_RoutingKey = "t12";
    std::optional<std::string> refusal;
    session_->SubscribeQueue([&](bool ok, const std::string& error) { refusal = ok ? "" : error; });
    ASSERT_TRUE(StepUntil([&] { return PopupShown(); }, 10s, 0.05));
    ASSERT_TRUE(refusal.has_value());
    EXPECT_THAT(*refusal, HasSubstr("403 ACCESS_REFUSED"));
    EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] Subscribe Error → "), HasSubstr("403 ACCESS_REFUSED"));
    EXPECT_FALSE(session_->PublicChannelIsConnected());
    ASSERT_TRUE(StepUntil(
        [&] {
            return log_.CountStartingWith(
                       "[RabbitMQ] The keys were not bound again after the reconnect → ") >= 1;
        },
        30s, 0.05));
    EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] The keys were not bound again after the reconnect → "),
                HasSubstr("403 ACCESS_REFUSED"));
    session_->isConnectionStarted = false;
    EXPECT_TRUE(node_->DeleteUser(user));
}

TEST_F(RabbitMQClientBrokerTest, CloseAlwaysRunsItsCompletionAndKeepsTheKeys) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s7", "t7"));
    std::string queue = session_->queueName;
    int actions = 0;
    session_->CloseAsync([&] { ++actions; });
    ASSERT_TRUE(StepUntil([&] { return actions == 1; }));
    EXPECT_FALSE(session_->IsValid());
    EXPECT_THAT(session_->consumerMap, IsEmpty());
    EXPECT_THAT(session_->routingKeys, ElementsAre("BroadCast_Private_s7", "BroadCast_Public_t7"));
    EXPECT_EQ(session_->table_RoutingKey, "t7");
    EXPECT_TRUE(QueueGone(queue));

    // A second close, with nothing left to close, still completes.
    session_->CloseAsync([&] { ++actions; });
    EXPECT_TRUE(StepUntil([&] { return actions == 2; }));
}

TEST_F(RabbitMQClientBrokerTest, DestroyingTheSessionClosesIt) {
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s8", "t8"));
    std::string queue = session_->queueName;
    session_->Object().Destroy();
    Step();
    EXPECT_EQ(RabbitMQClient::Instance, nullptr);
    EXPECT_TRUE(QueueGone(queue));
}

// Destroying the session while the network is dead leaves the close to the session's I/O thread: the
// frame that destroys it ends at once, and the broker still hears the close once the network is back.
TEST_F(RabbitMQClientBrokerTest, DestroyingTheSessionOnADeadNetworkDoesNotHoldTheFrame) {
    TcpRelay relay(node_->AmqpPort());
    ASSERT_NE(relay.Port(), 0);
    Mq().host = "127.0.0.1";
    Mq().amqpPort = relay.Port();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Subscribe("s10", "t10"));
    std::string queue = session_->queueName;

    relay.Freeze();
    session_->SendMessage(R"({"action":"LeaveTable"})");
    session_->Object().Destroy();
    Step();
    EXPECT_EQ(RabbitMQClient::Instance, nullptr);
    EXPECT_FALSE(AmqpClient::WaitForClosedSessions(0ms));
    EXPECT_EQ(relay.OpenConnections(), 1);

    relay.Thaw();
    EXPECT_TRUE(AmqpClient::WaitForClosedSessions(30s));
    EXPECT_TRUE(relay.WaitForOpenConnections(0, 10s));
    EXPECT_TRUE(QueueGone(queue));
}

}  // namespace
}  // namespace ludo
