/*
 * Drives AmqpClient against a real broker node, from connecting and subscribing to lost
 * connections, refused rights and a blocked broker. An operation is started on the test thread and
 * its result comes back through a PostQueue, which the test has to drain; Await does both and
 * returns the result. Events arrive the same way, while deliveries come on another thread and are
 * collected under a lock. The outcome is often checked at the broker itself through node_, so the
 * client's own view is not taken as proof. Sessions close in the background after their client is
 * gone, so each test waits for them at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/net/AmqpClient.h"
#include "tests/support/BrokerNode.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/PostQueuePump.h"
#include "tests/support/TcpRelay.h"

namespace ludo {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using namespace std::chrono_literals;

// One delivery, copied out in full, so that it can be looked at after the handler has returned.
// The thread is kept to show where the handler ran.
struct Received {
    std::string body;
    std::string routingKey;
    std::string exchange;
    std::thread::id thread;
};

// Holds one client and everything it reports. The helpers block the test thread but keep draining
// loop_, without which no completion or event would arrive.
class AmqpClientBrokerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        node_ = BrokerNode::FromEnvironment(&error);
        // On failure the client is never made. TearDown still runs then, and resetting the empty
        // pointer does nothing.
        ASSERT_TRUE(node_) << error;
        exchange_ = BrokerNode::TestExchange("ludo.test.");
        client_ = std::make_unique<AmqpClient>(loop_, owner_);
        client_->SetDeliveryHandler([this](const AmqpDelivery& delivery) {
            // Runs on the client's delivery thread, hence the lock; the event handler below runs
            // while the test drains loop_ and needs none.
            std::lock_guard guard(receivedLock_);
            received_.push_back({std::string(delivery.body.begin(), delivery.body.end()),
                                 std::string(delivery.routingKey), std::string(delivery.exchange),
                                 std::this_thread::get_id()});
        });
        client_->SetEventHandler([this](const AmqpEvent& event) { events_.push_back(event); });
    }

    // The next test starts without a session of this one still closing.
    void TearDown() override {
        client_.reset();
        EXPECT_TRUE(AmqpClient::WaitForClosedSessions(30s));
    }

    template <class Start>
    AmqpResult Await(Start start) {
        // Start is given a Done to pass to the client. The operations below may capture their
        // arguments by reference because they are started before this returns.
        return PostQueuePump::Await(loop_, start);
    }

    // May be called again on a client that is already connected: the new session then takes the
    // place of the old one.
    AmqpResult Connect(AmqpSettings settings) {
        return Await([&](AmqpClient::Done done) { client_->Connect(settings, done); });
    }
    AmqpResult DeclareExchange() {
        return Await([&](AmqpClient::Done done) { client_->DeclareExchange(exchange_, "direct", done); });
    }
    AmqpResult DeclareQueue() {
        // The broker picks the name, which comes back in the value of the result.
        return Await([&](AmqpClient::Done done) { client_->DeclareQueue(done); });
    }
    AmqpResult Bind(const std::string& queue, const std::string& key) {
        return Await([&](AmqpClient::Done done) { client_->Bind(queue, exchange_, key, done); });
    }
    AmqpResult Consume(const std::string& queue) {
        return Await([&](AmqpClient::Done done) { client_->Consume(queue, done); });
    }
    // An ok result does not mean that the broker accepted the message: a refusal comes later, as a
    // closed channel.
    AmqpResult Publish(const std::string& key, const std::string& body) {
        return Await([&](AmqpClient::Done done) {
            client_->Publish(exchange_, key, std::vector<std::uint8_t>(body.begin(), body.end()), done);
        });
    }

    // Connects, declares the exchange and one queue bound to `keys` with one consumer per key.
    std::string Subscribe(const std::vector<std::string>& keys, AmqpSettings settings) {
        // Failures are noted with EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(Connect(settings).ok);
        EXPECT_TRUE(DeclareExchange().ok);
        AmqpResult queue = DeclareQueue();
        EXPECT_TRUE(queue.ok) << queue.error;
        for (const auto& key : keys) {
            EXPECT_TRUE(Bind(queue.value, key).ok);
            AmqpResult consumer = Consume(queue.value);
            EXPECT_TRUE(consumer.ok) << consumer.error;
            // Tags are kept in the order of the keys. All consumers share the one queue, so a
            // message still arrives once, not once per consumer.
            tags_.push_back(consumer.value);
        }
        return queue.value;
    }

    std::size_t ReceivedCount() {
        std::lock_guard guard(receivedLock_);
        return received_.size();
    }
    bool WaitForBody(const std::string& body) {
        return PostQueuePump::DrainUntil(loop_, [&] {
            // The lock is taken anew for each check and released in between, so that the delivery
            // thread can add to the list. A caller must not hold it already.
            std::lock_guard guard(receivedLock_);
            return std::any_of(received_.begin(), received_.end(),
                               [&](const Received& r) { return r.body == body; });
        });
    }
    // Events stay in the list, so one that came earlier ends the wait at once. A test that waits
    // for the same kind a second time has to clear events_ first.
    bool WaitForEvent(AmqpEvent::Kind kind, std::chrono::milliseconds timeout = 30s) {
        return PostQueuePump::DrainUntil(
            loop_,
            [&] {
                return std::any_of(events_.begin(), events_.end(),
                                   [&](const AmqpEvent& e) { return e.kind == kind; });
            },
            timeout);
    }
    const AmqpEvent* FindEvent(AmqpEvent::Kind kind) const {
        for (const auto& event : events_) {
            if (event.kind == kind) {
                // Points into events_, so it is good only until the next event is added; take what
                // is needed before draining the loop again. Of several events of one kind the
                // oldest is found.
                return &event;
            }
        }
        return nullptr;
    }
    std::vector<std::string> BoundKeys(const std::string& queue) {
        std::vector<std::string> keys;
        // Asks the broker and not the client, so a binding that the client merely believes in does
        // not show up here.
        for (const auto& binding : node_->BindingsOf(queue)) {
            EXPECT_EQ(binding.exchange, exchange_);
            keys.push_back(binding.routingKey);
        }
        return keys;
    }
    AmqpSettings QuickRecovery() {
        AmqpSettings settings = node_->PlainSettings();
        // Keeps the wait for a recovery short. It also sets the time within which a retry that
        // should not happen would show.
        settings.recoveryInterval = 1s;
        return settings;
    }

    std::optional<BrokerNode> node_;
    // The client refers to this queue, so it is declared first and outlives it.
    PostQueue loop_;
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    // The lock and list that the delivery handler uses are declared below and would be destroyed
    // first, so TearDown must reset the client before the members go.
    std::unique_ptr<AmqpClient> client_;
    std::string exchange_;
    std::vector<std::string> tags_;
    std::vector<AmqpEvent> events_;
    std::mutex receivedLock_;
    std::vector<Received> received_;
};

TEST_F(AmqpClientBrokerTest, BindsExactlyTheKeysItWasGivenAndUnbindsThem) {
    std::string queue = Subscribe({"BroadCast_Private_s1", "BroadCast_Public_t1"}, node_->PlainSettings());
    EXPECT_TRUE(client_->IsConnectionOpen());
    EXPECT_TRUE(client_->IsChannelOpen());
    // The prefix that the broker gives to names it makes up itself.
    EXPECT_THAT(queue, HasSubstr("amq.gen-"));
    EXPECT_THAT(BoundKeys(queue), UnorderedElementsAre("BroadCast_Private_s1", "BroadCast_Public_t1"));
    EXPECT_EQ(tags_.size(), 2u);
    // One client's consumers need distinct tags, because Cancel names a consumer by its tag alone.
    EXPECT_NE(tags_[0], tags_[1]);

    EXPECT_TRUE(Await([&](auto done) { client_->Unbind(queue, exchange_, "BroadCast_Public_t1", done); }).ok);
    EXPECT_THAT(BoundKeys(queue), UnorderedElementsAre("BroadCast_Private_s1"));

    // Cancelling the last consumer lets the broker delete the auto-deleted queue.
    for (const auto& tag : tags_) {
        EXPECT_TRUE(Await([&](auto done) { client_->Cancel(tag, done); }).ok);
    }
    EXPECT_THAT(node_->Queues(), ::testing::Not(::testing::Contains(queue)));
}

TEST_F(AmqpClientBrokerTest, DeliversEachPublishedMessageOnceOnTheDeliveryThread) {
    Subscribe({"key.a", "key.b"}, node_->PlainSettings());
    std::string kilobyte(1024, '\x1f');
    for (int i = 0; i < 10; ++i) {
        // Even numbers go to key.b, so the first message carries key.b and the second key.a, as
        // checked below.
        client_->Publish(exchange_, i % 2 ? "key.a" : "key.b",
                         std::vector<std::uint8_t>(kilobyte.begin(), kilobyte.end()));
    }
    ASSERT_TRUE(Publish("key.a", "last").ok);
    // Order is kept, so once "last" is here the ten before it are too; a message delivered twice
    // would push the count above 11.
    ASSERT_TRUE(WaitForBody("last"));
    std::lock_guard guard(receivedLock_);
    ASSERT_EQ(received_.size(), 11u);
    // The body consists of control characters, which must come through unchanged and at full
    // length.
    EXPECT_EQ(received_[0].body, kilobyte);
    EXPECT_EQ(received_[0].routingKey, "key.b");
    EXPECT_EQ(received_[1].routingKey, "key.a");
    EXPECT_EQ(received_[0].exchange, exchange_);
    // The test thread only drains the loop; bodies are handed over elsewhere.
    EXPECT_NE(received_[0].thread, std::this_thread::get_id());
}

TEST_F(AmqpClientBrokerTest, ABurstWithOperationsBetweenItsPublishesArrivesWholeAndInOrder) {
    std::string queue = Subscribe({"key.burst"}, node_->PlainSettings());
    // Larger than one frame, so that its body goes out in several frames in the middle of the burst.
    std::string large(300 * 1024, 'L');
    // Set by the completion, which runs only when the loop is drained after all publishes have
    // been queued.
    std::optional<AmqpResult> bound;
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i) {
        // Message 1500 is the large one, and the bind below goes in after message 1000, so both
        // fall inside the burst.
        std::string body = i == kCount / 2 ? large : "message " + std::to_string(i);
        client_->Publish(exchange_, "key.burst", std::vector<std::uint8_t>(body.begin(), body.end()));
        if (i == kCount / 3) {
            client_->Bind(queue, exchange_, "key.burst.2", [&](const AmqpResult& r) { bound = r; });
        }
    }
    // Both conditions are needed: the messages come on the delivery thread, the answer to the bind
    // through the loop.
    ASSERT_TRUE(PostQueuePump::DrainUntil(loop_, [&] { return ReceivedCount() == kCount && bound; }));
    EXPECT_TRUE(bound->ok) << bound->error;
    std::lock_guard guard(receivedLock_);
    for (int i = 0; i < kCount; ++i) {
        // ASSERT stops at the first wrong message; one lost message would otherwise report all
        // those after it.
        ASSERT_EQ(received_[i].body, i == kCount / 2 ? large : "message " + std::to_string(i)) << i;
    }
}

TEST_F(AmqpClientBrokerTest, NegotiatesTheHeartbeatAndKeepsAnIdleConnection) {
    AmqpSettings settings = node_->PlainSettings();
    settings.heartbeat = 1s;
    ASSERT_TRUE(Connect(settings).ok);
    // The broker drops a client that stays silent for two heartbeats; this waits for more than that.
    PostQueuePump::DrainFor(loop_, 3500ms);
    EXPECT_TRUE(client_->IsConnectionOpen());
    EXPECT_EQ(FindEvent(AmqpEvent::Kind::ConnectionLost), nullptr);
    auto listed = node_->Ctl({"list_connections", "-q", "--no-table-headers", "timeout"});
    // The broker lists the agreed time in seconds, one line per connection, so this also shows
    // that there is just one.
    EXPECT_EQ(listed.output, "1\n");

    // The second Connect replaces the first connection: a single line with the new value is left,
    // not two.
    ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
    listed = node_->Ctl({"list_connections", "-q", "--no-table-headers", "timeout"});
    EXPECT_EQ(listed.output, "5\n");
}

// The layer's own recovery, for its users without a reconnect of their own (the tools, a game server),
// across a restart of the whole broker node.
TEST_F(AmqpClientBrokerTest, RecoversEverythingAfterTheNodeRestarts) {
    // Recovery is tried every second here, so some attempts fall into the time when the node is
    // down.
    std::string queue = Subscribe({"BroadCast_Private_s2", "BroadCast_Public_t2"}, QuickRecovery());
    ASSERT_TRUE(node_->StopNode());
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ConnectionLost));
    EXPECT_FALSE(client_->IsConnectionOpen());
    EXPECT_FALSE(client_->IsChannelOpen());
    // While the connection is down a publish fails with a reason; it is not kept for later.
    AmqpResult refused = Publish("BroadCast_Private_s2", "while down");
    EXPECT_FALSE(refused.ok);
    EXPECT_THAT(refused.error, HasSubstr("closed"));

    ASSERT_TRUE(node_->ResumeNode());
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ConnectionRecovered));
    EXPECT_NE(FindEvent(AmqpEvent::Kind::RecoveryFailed), nullptr) << "attempts while the node was down";
    EXPECT_TRUE(client_->IsChannelOpen());
    const AmqpEvent* recovered = FindEvent(AmqpEvent::Kind::ConnectionRecovered);
    ASSERT_EQ(recovered->renamedQueues.count(queue), 1u);
    // Copied now, because the operations below drain the loop and may add events, which would
    // leave the pointer dangling.
    std::string renamed = recovered->renamedQueues.at(queue);
    // The broker made up the first name and makes up another for the new queue. The event maps the
    // old name to the new one.
    EXPECT_NE(renamed, queue);
    EXPECT_THAT(BoundKeys(renamed), UnorderedElementsAre("BroadCast_Private_s2", "BroadCast_Public_t2"));

    ASSERT_TRUE(Publish("BroadCast_Public_t2", "after restart").ok);
    EXPECT_TRUE(WaitForBody("after restart"));
    // The first queue name and the consumer tags keep working.
    EXPECT_TRUE(Bind(queue, "BroadCast_Public_t3").ok);
    EXPECT_THAT(BoundKeys(renamed),
                UnorderedElementsAre("BroadCast_Private_s2", "BroadCast_Public_t2", "BroadCast_Public_t3"));
    // The tag was handed out before the restart and must still find its consumer.
    EXPECT_TRUE(Await([&](auto done) { client_->Cancel(tags_[0], done); }).ok);
}

TEST_F(AmqpClientBrokerTest, RebuildsASubscriptionWhoseQueueWasDeleted) {
    std::string queue = Subscribe({"key.c", "key.d"}, node_->PlainSettings());
    // Only the queue goes; the connection and the channel stay open, so this is told as a
    // recovered subscription and not as a lost connection.
    ASSERT_TRUE(node_->DeleteQueue(queue));
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::SubscriptionRecovered));
    std::string renamed = FindEvent(AmqpEvent::Kind::SubscriptionRecovered)->renamedQueues.at(queue);
    EXPECT_NE(renamed, queue);
    EXPECT_THAT(BoundKeys(renamed), UnorderedElementsAre("key.c", "key.d"));
    EXPECT_TRUE(client_->IsChannelOpen());

    // One queue holds the keys, so each message arrives once, in order, and the last one closes the
    // count.
    std::set<std::string> holders;
    // Looks at every queue bound to the exchange: two consumers were on the lost queue, and
    // rebuilding each with a queue of its own would show here as two holders.
    for (const auto& binding : node_->Bindings()) {
        if (binding.exchange == exchange_) {
            holders.insert(binding.queue);
        }
    }
    EXPECT_THAT(holders, ::testing::ElementsAre(renamed));
    ASSERT_TRUE(Publish("key.d", "one").ok);
    ASSERT_TRUE(Publish("key.c", "two").ok);
    ASSERT_TRUE(Publish("key.d", "last").ok);
    ASSERT_TRUE(WaitForBody("last"));
    std::lock_guard guard(receivedLock_);
    ASSERT_EQ(received_.size(), 3u);
    EXPECT_EQ(received_[0].body, "one");
    EXPECT_EQ(received_[1].body, "two");
    EXPECT_EQ(FindEvent(AmqpEvent::Kind::ConnectionLost), nullptr);
}

// One way to reach the broker over TLS and whether the certificate check should let it through.
struct TlsCase {
    const char* name;
    const char* host;
    bool withCaFile;
    bool connects;
    // Makes a failing case print its name instead of its raw bytes.
    friend void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }
};

class AmqpClientTlsBrokerTest : public AmqpClientBrokerTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(AmqpClientTlsBrokerTest, VerifiesTheBrokerCertificate) {
    AmqpSettings settings = node_->TlsSettings(GetParam().host);
    if (!GetParam().withCaFile) {
        // Without this file nothing vouches for the authority that signed the broker's
        // certificate.
        settings.caFile.clear();
    }
    AmqpResult result = Connect(settings);
    EXPECT_EQ(result.ok, GetParam().connects) << result.error;
    EXPECT_EQ(client_->IsChannelOpen(), GetParam().connects);
    if (GetParam().connects) {
        // Connects once more with the same settings, then sends a message, so that the encrypted
        // connection is used for more than the handshake.
        Subscribe({"key.tls"}, settings);
        ASSERT_TRUE(Publish("key.tls", "over tls").ok);
        EXPECT_TRUE(WaitForBody("over tls"));
    } else {
        EXPECT_FALSE(result.error.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, AmqpClientTlsBrokerTest,
                         ::testing::Values(TlsCase{"RightName", "localhost", true, true},
                                           TlsCase{"NameNotInCertificate", "127.0.0.1", true, false},
                                           TlsCase{"UntrustedAuthority", "localhost", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AmqpClientBrokerTest, CloseAlwaysCompletes) {
    // Never connected, open, and closed already: in all three states Close has to call its
    // completion, and with success.
    EXPECT_TRUE(Await([&](auto done) { client_->Close(done); }).ok);

    Subscribe({"key.e"}, node_->PlainSettings());
    EXPECT_TRUE(Await([&](auto done) { client_->Close(done); }).ok);
    EXPECT_FALSE(client_->IsConnectionOpen());
    EXPECT_FALSE(client_->IsChannelOpen());
    EXPECT_TRUE(Await([&](auto done) { client_->Close(done); }).ok);
}

// A client destroyed while its network is dead must not hold the main loop for the time-outs of what it
// still had queued: the close goes on by itself, and nothing it completes later reaches anyone.
TEST_F(AmqpClientBrokerTest, DestroyedOnADeadNetworkItReturnsAtOnceAndReachesNobodyAfterwards) {
    // The client under test goes through the relay, so that its network can be stopped while the
    // broker and the fixture's own client carry on.
    TcpRelay relay(node_->AmqpPort());
    ASSERT_NE(relay.Port(), 0);
    AmqpSettings settings = node_->PlainSettings();
    settings.host = "127.0.0.1";
    settings.port = relay.Port();
    settings.requestTimeout = 5s;

    struct Witness {
        // Atomic because deliveries are counted on the delivery thread; completions are counted
        // while the loop is drained and need no protection.
        std::atomic<int> deliveries{0};
        int completions = 0;
    };
    // Held by pointers so that the test can destroy the loop, the owner and the witness one by
    // one, at moments of its choosing.
    auto loop = std::make_unique<PostQueue>();
    auto owner = std::make_shared<int>(0);
    auto witness = std::make_unique<Witness>();
    auto client = std::make_unique<AmqpClient>(*loop, owner);
    Witness* seen = witness.get();
    // Captures a plain pointer that keeps nothing alive, so a call after witness.reset() would
    // touch freed memory.
    client->SetDeliveryHandler([seen](const AmqpDelivery&) { ++seen->deliveries; });
    auto await = [&](const std::function<void(AmqpClient::Done)>& start) {
        return PostQueuePump::Await(*loop, start);
    };
    ASSERT_TRUE(await([&](auto done) { client->Connect(settings, done); }).ok);
    ASSERT_TRUE(await([&](auto done) { client->DeclareExchange(exchange_, "direct", done); }).ok);
    AmqpResult queue = await([&](auto done) { client->DeclareQueue(done); });
    ASSERT_TRUE(queue.ok) << queue.error;
    ASSERT_TRUE(await([&](auto done) { client->Bind(queue.value, exchange_, "key.dead", done); }).ok);
    AmqpResult tag = await([&](auto done) { client->Consume(queue.value, done); });
    ASSERT_TRUE(tag.ok) << tag.error;

    // The fixture's own connection feeds the queue while the client's network is dead.
    ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
    relay.Freeze();
    ASSERT_TRUE(Publish("key.dead", "while dead").ok);
    // The broker cannot answer this cancel, so the client is destroyed with work still open.
    client->Cancel(tag.value, [seen](const AmqpResult&) { ++seen->completions; });
    client->Publish(exchange_, "key.dead", {'x'}, [seen](const AmqpResult&) { ++seen->completions; });
    client.reset();
    // Nobody waited for the broker's answer to the cancel: the session is still closing.
    EXPECT_FALSE(AmqpClient::WaitForClosedSessions(0ms));
    // The socket is still there as well, although the client object is gone.
    EXPECT_EQ(relay.OpenConnections(), 1);

    // The receiver, the handlers' target and the main loop itself go before the session is closed.
    owner.reset();
    witness.reset();
    loop.reset();
    // Only now can the held traffic flow again, when anything still delivered or completed would
    // find its targets gone.
    relay.Thaw();
    EXPECT_TRUE(AmqpClient::WaitForClosedSessions(30s));
    // The session must also give up its socket, not merely count as closed.
    EXPECT_TRUE(relay.WaitForOpenConnections(0, 10s));
}

TEST_F(AmqpClientBrokerTest, OperationsOnAClosedSessionFailWithAReason) {
    // Each operation that needs a session, with arguments that need not exist at the broker, since
    // none of them should get that far.
    std::vector<std::function<void(AmqpClient::Done)>> operations = {
        [&](auto done) {
            client_->Publish(exchange_, "key", {1, 2, 3}, done);
        },
        [&](auto done) { client_->DeclareExchange(exchange_, "direct", done); },
        [&](auto done) { client_->DeclareQueue(done); },
        [&](auto done) { client_->Bind("queue", exchange_, "key", done); },
        [&](auto done) { client_->Consume("queue", done); },
        [&](auto done) { client_->Cancel("tag", done); },
    };
    auto checkAll = [&] {
        for (auto& operation : operations) {
            AmqpResult result = Await(operation);
            EXPECT_FALSE(result.ok);
            EXPECT_THAT(result.error, HasSubstr("closed"));
        }
    };
    // Checked twice, for a client that never connected and for one that was closed.
    checkAll();
    ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
    ASSERT_TRUE(Await([&](auto done) { client_->Close(done); }).ok);
    checkAll();
}

TEST_F(AmqpClientBrokerTest, AFailedConnectReportsWhyAndIsNotRetried) {
    AmqpSettings wrongPassword = QuickRecovery();
    wrongPassword.password = "not the password";
    AmqpResult result = Connect(wrongPassword);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("login"));

    // A client of the same schedule that loses its connection just after the failures shows when a
    // retry would have come.
    TcpRelay relay(node_->AmqpPort());
    AmqpSettings witnessSettings = QuickRecovery();
    witnessSettings.host = "127.0.0.1";
    witnessSettings.port = relay.Port();
    PostQueue witnessLoop;
    auto witnessOwner = std::make_shared<int>(0);
    AmqpClient witness(witnessLoop, witnessOwner);
    bool witnessBack = false;
    witness.SetEventHandler([&](const AmqpEvent& event) {
        // Stays true once set, whatever events follow.
        witnessBack = witnessBack || event.kind == AmqpEvent::Kind::ConnectionRecovered;
    });
    ASSERT_TRUE(
        PostQueuePump::Await(witnessLoop, [&](auto done) { witness.Connect(witnessSettings, done); }).ok);

    ClosedPort refusing;
    AmqpSettings closedPort = QuickRecovery();
    closedPort.port = refusing.Port();
    // Nobody listens on this port, so the attempt fails at the socket, before any login.
    result = Connect(closedPort);
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("cannot connect"));
    // Cut only after both failures: the witness waits the same one second before it retries, so
    // when it is back a retry of the failed client would have been due as well.
    relay.Cut();
    ASSERT_TRUE(PostQueuePump::DrainUntil(witnessLoop, [&] { return witnessBack; }));
    // Nothing has drained this loop since the failed Connect, so a waiting event would only now
    // reach events_.
    loop_.Drain();
    EXPECT_TRUE(events_.empty());
    PostQueuePump::Await(witnessLoop, [&](auto done) { witness.Close(done); });
}

TEST_F(AmqpClientBrokerTest, ABrokerClosingTheChannelIsReported) {
    ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
    ASSERT_TRUE(DeclareExchange().ok);
    // The exchange exists as "direct"; declaring it again with another type is refused.
    AmqpResult result = Await([&](auto done) { client_->DeclareExchange(exchange_, "fanout", done); });
    EXPECT_FALSE(result.ok);
    // AMQP's code for a failed precondition, here the exchange type that does not match.
    EXPECT_THAT(result.error, HasSubstr("406"));
    EXPECT_TRUE(client_->IsConnectionOpen());
    // Such an error ends the channel but not the connection, so the two have to be asked for
    // separately.
    EXPECT_FALSE(client_->IsChannelOpen());
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ChannelClosed));
    EXPECT_THAT(FindEvent(AmqpEvent::Kind::ChannelClosed)->text, HasSubstr("406"));
    // The old ChannelClosed would otherwise satisfy the next wait at once.
    events_.clear();
    // A publish to a missing exchange closes the channel without an answer to the publish itself.
    ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
    // Completes with success although the exchange is missing; the refusal follows as an event
    // with code 404.
    EXPECT_TRUE(Await([&](auto done) { client_->Publish("ludo.test.missing", "key", {1}, done); }).ok);
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ChannelClosed));
    EXPECT_THAT(FindEvent(AmqpEvent::Kind::ChannelClosed)->text, HasSubstr("404"));
    EXPECT_FALSE(client_->IsChannelOpen());
}

TEST_F(AmqpClientBrokerTest, ABlockedBrokerFailsPublishesWithoutHoldingTheMainLoop) {
    Subscribe({"key.f"}, node_->PlainSettings());
    // A limit this low is exceeded at once, which makes the broker block connections that publish.
    ASSERT_EQ(node_->Ctl({"-q", "set_vm_memory_high_watermark", "0.0000001"}).status, 0);
    std::optional<AmqpResult> failed;
    // The first publishes may still pass, because the client learns of the block only when the
    // broker tells it. With 10 ms between them, 200 tries give it at least two seconds.
    for (int i = 0; i < 200 && !failed; ++i) {
        AmqpResult result = Publish("key.f", "while blocked");
        if (!result.ok) {
            failed = result;
        }
        PostQueuePump::DrainFor(loop_, 10ms);
    }
    // Put back before any check that could end the test, or a failure would leave the node blocked
    // for the tests after it.
    node_->Ctl({"-q", "set_vm_memory_high_watermark", "0.4"});
    ASSERT_TRUE(failed);
    EXPECT_THAT(failed->error, HasSubstr("blocked"));
    ASSERT_NE(FindEvent(AmqpEvent::Kind::Blocked), nullptr);
    // The limit is lifted at the broker first; publishing works again once the client has heard of
    // it.
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::Unblocked));
    ASSERT_TRUE(Publish("key.f", "unblocked").ok);
    EXPECT_TRUE(WaitForBody("unblocked"));
}

// A user of the node's own with the rights of a game's player: server-named queues, reading from and
// writing to the exchange but not configuring it, and the topic keys the test gives.
class AmqpClientPlayerBrokerTest : public AmqpClientBrokerTest {
  protected:
    void SetUp() override {
        AmqpClientBrokerTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so its failure has to be asked
        // for here before node_ is used.
        ASSERT_FALSE(HasFatalFailure());
        // Named after this test's exchange, so that the user belongs to this test alone.
        user_ = "player-" + exchange_;
        BrokerNode::UserRights rights;
        // Lets the player make queues with names from the broker but no exchange, since declaring
        // one counts as configuring it.
        rights.configure = "^amq\\.gen-.*";
        rights.topicExchange = exchange_;
        // Rights on topic keys apply to topic exchanges only, which is why this fixture declares
        // "topic" and not "direct" as the base does.
        rights.topicWrite = "^BroadCast_PublicChannel$";
        rights.topicRead = "^BroadCast_Private_mine$";
        ASSERT_TRUE(node_->AddUser(user_, "secret", rights));
        // The game server makes the exchange; the player only uses it.
        ASSERT_TRUE(Connect(node_->PlainSettings()).ok);
        ASSERT_TRUE(Await([&](auto done) { client_->DeclareExchange(exchange_, "topic", done); }).ok);
        AmqpSettings player = node_->PlainSettings();
        player.user = user_;
        player.password = "secret";
        // The same client changes from the server's user to the player, so the tests start with
        // the player's rights.
        ASSERT_TRUE(Connect(player).ok);
    }
    void TearDown() override {
        // Sessions are closed first, so the user is not removed while still logged in.
        AmqpClientBrokerTest::TearDown();
        // Empty when no node could be had; there is no user to remove then.
        if (node_) {
            node_->DeleteUser(user_);
        }
    }
    AmqpResult Declare(const std::string& exchange) {
        return Await([&](auto done) { client_->DeclareExchange(exchange, "topic", done); });
    }

    std::string user_;
};

TEST_F(AmqpClientPlayerBrokerTest, MayNotConfigureTheExchangeSoUsesItAsItIsOnANewChannel) {
    AmqpResult declared = Declare(exchange_);
    ASSERT_TRUE(declared.ok) << declared.error;
    // The broker answers a refused declare by closing the channel, so an open one here is a fresh
    // one. No event tells of the change, as checked below.
    EXPECT_TRUE(client_->IsChannelOpen());
    AmqpResult queue = DeclareQueue();
    ASSERT_TRUE(queue.ok) << queue.error;
    ASSERT_TRUE(Bind(queue.value, "BroadCast_Private_mine").ok);
    ASSERT_TRUE(Consume(queue.value).ok);
    // Shares loop_ with the player's client, so one Await serves both. The player itself has no
    // right to publish under this private key.
    AmqpClient server(loop_, owner_);
    ASSERT_TRUE(Await([&](auto done) { server.Connect(node_->PlainSettings(), done); }).ok);
    ASSERT_TRUE(Await([&](auto done) {
                    server.Publish(exchange_, "BroadCast_Private_mine", {'h', 'i'}, done);
                }).ok);
    EXPECT_TRUE(WaitForBody("hi"));
    EXPECT_EQ(FindEvent(AmqpEvent::Kind::ChannelClosed), nullptr);

    // An exchange that is not there is not made for want of the right: both refusals are told.
    AmqpResult missing = Declare(exchange_ + ".missing");
    EXPECT_FALSE(missing.ok);
    // The result carries the code of the second refusal, 404 for the missing exchange, while its
    // text also names the first, 403 for the missing right.
    EXPECT_EQ(missing.replyCode, AmqpResult::kNotFound);
    EXPECT_THAT(missing.error, HasSubstr("403"));
    EXPECT_THAT(missing.error, HasSubstr("404"));
    EXPECT_TRUE(client_->IsConnectionOpen());
}

TEST_F(AmqpClientPlayerBrokerTest, ARefusedBindOrPublishClosesTheChannelAndSaysWhy) {
    ASSERT_TRUE(Declare(exchange_).ok);
    AmqpResult queue = DeclareQueue();
    ASSERT_TRUE(queue.ok) << queue.error;
    ASSERT_TRUE(Bind(queue.value, "BroadCast_Private_mine").ok);
    // Binding to a topic exchange needs the right to read that key, and only "mine" was granted.
    AmqpResult refused = Bind(queue.value, "BroadCast_Private_theirs");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.replyCode, AmqpResult::kAccessRefused);
    EXPECT_THAT(refused.error, HasSubstr("ACCESS_REFUSED"));
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ChannelClosed));
    EXPECT_THAT(FindEvent(AmqpEvent::Kind::ChannelClosed)->text, HasSubstr("403"));
    EXPECT_TRUE(client_->IsConnectionOpen());
    EXPECT_FALSE(client_->IsChannelOpen());

    events_.clear();
    AmqpSettings player = node_->PlainSettings();
    player.user = user_;
    player.password = "secret";
    // The closed channel is not reopened by itself here; a new Connect brings one. Replacing the
    // open connection is not told as ConnectionLost, as the last check shows.
    ASSERT_TRUE(Connect(player).ok);
    ASSERT_TRUE(Publish("BroadCast_PublicChannel", "allowed").ok);
    // The broker refuses a publish after the fact, by closing the channel.
    ASSERT_TRUE(Publish("BroadCast_Public_T1", "forged").ok);
    ASSERT_TRUE(WaitForEvent(AmqpEvent::Kind::ChannelClosed));
    EXPECT_THAT(FindEvent(AmqpEvent::Kind::ChannelClosed)->text, HasSubstr("403 ACCESS_REFUSED"));
    EXPECT_FALSE(client_->IsChannelOpen());
    EXPECT_EQ(FindEvent(AmqpEvent::Kind::ConnectionLost), nullptr);
}

// A consumer that takes its time over each body (the client inflating big ones) reads a burst for longer
// than the heartbeat limit; that time is input, not silence, and the healthy connection stays.
TEST_F(AmqpClientBrokerTest, TimeSpentReadingABurstIsNotSilence) {
    AmqpSettings settings = node_->PlainSettings();
    settings.heartbeat = 1s;
    // A connection dropped during the burst then stays down and cannot hide behind a recovery.
    settings.automaticRecovery = false;
    Subscribe({"key.burst"}, settings);
    std::atomic<int> handled{0};
    client_->SetDeliveryHandler([&](const AmqpDelivery&) {
        // 150 bodies at 25 ms each take 3.75 s, well past the two seconds of silence that a
        // heartbeat of 1 s allows.
        std::this_thread::sleep_for(25ms);
        // Work queued meanwhile wakes the loop the moment the burst ends.
        if (++handled % 10 == 0) {
            // No queue is bound to this key, so these publishes do not come back and add to the
            // count. Every tenth body sends one, 15 in all.
            client_->Publish(exchange_, "key.elsewhere", {1});
        }
    });
    // A second connection sends the burst, so the first one is busy with reading alone.
    AmqpClient flooder(loop_, owner_);
    ASSERT_TRUE(Await([&](auto done) { flooder.Connect(node_->PlainSettings(), done); }).ok);
    constexpr int kBodies = 150;
    const std::vector<std::uint8_t> body(64 * 1024, 0x42);
    for (int i = 0; i < kBodies; ++i) {
        flooder.Publish(exchange_, "key.burst", body);
    }
    ASSERT_TRUE(PostQueuePump::DrainUntil(
        loop_, [&] { return handled == kBodies; }, 60s));
    // Keeps watching for longer than one heartbeat, in case the loss is noticed only after the
    // burst.
    PostQueuePump::DrainFor(loop_, 1500ms);
    // The text is read only when the check fails, and then the event exists; on success the null
    // pointer is not followed.
    EXPECT_EQ(FindEvent(AmqpEvent::Kind::ConnectionLost), nullptr)
        << FindEvent(AmqpEvent::Kind::ConnectionLost)->text;
    EXPECT_TRUE(client_->IsConnectionOpen());
    Await([&](auto done) { flooder.Close(done); });
}

}  // namespace
}  // namespace ludo
