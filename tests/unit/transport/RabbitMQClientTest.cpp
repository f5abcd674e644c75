/*
 * Puts a broker session through startup, failed connects, retries and shutdown with no broker
 * behind it. The fixture builds a root with a loader object and a session with a popup object,
 * gives the session a scripted reachability, and moves time in quarter-second frames. Tests set
 * the session's public fields or call it directly, step the loop, and read the popup, the loader,
 * the log lines and the callbacks. Launch settings have to be on the root before a connect, since
 * the session takes host, port, exchange and TLS flag from there. A connect refused by the network
 * ends in a completion on the loop's post queue, so its effects show after further frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/GameManager.h"
#include "platform/headless/HeadlessNetworkReachability.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "transport/RabbitMQClient.h"

namespace ludo {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace std::chrono_literals;

// The session without a broker: its state, its timings on the manual clock and its failures.
class RabbitMQClientTest : public testing::EngineTest {
  protected:
    // A quarter second adds up exactly, so the 3 s of the watchdog are twelve frames.
    static constexpr double kQuarter = 0.25;

    // Loader and popup start inactive, so a test that finds one active knows the session switched
    // it on. The closing step runs one frame before the test body; the connection is not yet
    // wanted then, so that frame leaves nothing on the watchdog's timer and the frame counts in
    // the tests start from zero.
    void SetUp() override {
        ViewObject& rootObject = Root("GameManager");
        root_ = &rootObject.AddComponent<GameManager>();
        root_->isDebug = true;
        root_->Loader_Obj = rootObject.CreateChild("Loader_Obj").GetHandle();
        root_->Loader_Obj->SetActive(false);

        ViewObject& sessionObject = Root("RabbitMQClient");
        session_ = &sessionObject.AddComponent<RabbitMQClient>();
        session_->network_Obj = sessionObject.CreateChild("network_Obj").GetHandle();
        session_->network_Obj->SetActive(false);
        session_->reachability = reachability_;
        session_->connectCallback = [this] { ++connectCallbacks_; };
        Step(kQuarter);
    }

    // Call this before Connect, which reads the settings from the root. The exchange and the TLS
    // flag differ on purpose from the session's defaults ("Ludo_Quorvel" and true), so a test can
    // tell that the launch values replaced them.
    void LaunchWithBrokerAt(int port) {
        auto launch = std::make_shared<GameManager::GameInfo_Response>();
        launch->mq = std::make_shared<GameManager::Mq>();
        launch->mq->host = "127.0.0.1";
        launch->mq->amqpPort = port;
        launch->mq->userName = "guest";
        launch->mq->password = "guest";
        launch->mq->virtualHost = "/";
        launch->mq->exchange = "Ludo_Test";
        launch->mq->sslEnable = false;
        root_->gameInfo_responnse = launch;
    }
    bool PopupShown() const { return session_->network_Obj->ActiveSelf(); }
    bool LoaderShown() const { return root_->Loader_Obj->ActiveSelf(); }

    // Plain pointers into components that their objects hold. A test that destroys the session
    // must keep its own shared pointer to go on reading it.
    GameManager* root_ = nullptr;
    RabbitMQClient* session_ = nullptr;
    // Shared with the session, so a test can change the answer and count the questions while the
    // session uses it. It starts without a network, which keeps the watchdog from trying a connect
    // until a test sets another answer.
    std::shared_ptr<HeadlessNetworkReachability> reachability_ =
        std::make_shared<HeadlessNetworkReachability>(Reachability::NotReachable);
    LogCapture log_;
    int connectCallbacks_ = 0;
};

TEST_F(RabbitMQClientTest, StartsAsTheOneSessionWithTheDefaultExchangeAndNoKeys) {
    EXPECT_EQ(RabbitMQClient::Instance, session_);
    EXPECT_EQ(session_->Object().GetScene(), &loop.Scenes().Survivors());
    EXPECT_EQ(session_->message_RoutingKey, "BroadCast_PublicChannel");
    EXPECT_EQ(session_->player_RoutingKey, "");
    EXPECT_EQ(session_->table_RoutingKey, "");
    EXPECT_EQ(session_->RMQ_Exchange, "Ludo_Quorvel");
    EXPECT_EQ(session_->RMQ_ExchangeType, "direct");
    EXPECT_TRUE(session_->RMQ_SSLEnable);
    EXPECT_EQ(session_->reconnectDelay, 3.0f);
    EXPECT_FALSE(session_->IsValid());
    EXPECT_FALSE(session_->PublicChannelIsConnected());
}

// Eleven frames make 2.75 s, still short of the 3 s delay; the twelfth reaches 3.0 s and asks
// once. The second question comes twelve frames later, so the timer starts over after each look.
TEST_F(RabbitMQClientTest, TheWatchdogLooksEveryThreeSecondsWhileAConnectionIsWanted) {
    session_->isConnectionStarted = true;
    Steps(11, kQuarter);
    EXPECT_EQ(reachability_->Questions(), 0);
    EXPECT_FALSE(PopupShown());
    Step(kQuarter);
    EXPECT_EQ(reachability_->Questions(), 1);
    // No network at all: the popup and the loader show, and no connect is tried.
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(LoaderShown());
    EXPECT_EQ(log_.Count("Reconnecting..."), 0u);
    Steps(12, kQuarter);
    EXPECT_EQ(reachability_->Questions(), 2);
}

TEST_F(RabbitMQClientTest, TheWatchdogRestsWhileNoConnectionIsWanted) {
    session_->isConnectionStarted = true;
    // Two seconds gather on the timer here, and dropping the wish must clear them. If they were
    // kept, the fourth frame after the flag returns would already reach 3 s and ask, and the
    // eleven quiet frames below would fail.
    Steps(8, kQuarter);
    session_->isConnectionStarted = false;
    // The first argument is in seconds: ten seconds are forty frames, time enough for three looks
    // if the watchdog were still running.
    StepFor(10, kQuarter);
    EXPECT_EQ(session_->reconnectTimer, 0.0f);
    EXPECT_EQ(reachability_->Questions(), 0);
    EXPECT_EQ(log_.Count("Reconnecting..."), 0u);
    // Wanted again, it waits its whole delay anew.
    session_->isConnectionStarted = true;
    Steps(11, kQuarter);
    EXPECT_EQ(reachability_->Questions(), 0);
    Step(kQuarter);
    EXPECT_EQ(reachability_->Questions(), 1);
}

// Runs the failure twice, first through a direct Connect and then through the watchdog, to show
// that a retry goes down the same path and leaves the popup up.
TEST_F(RabbitMQClientTest, AFailedConnectShowsThePopupAndTheWatchdogRetries) {
    ClosedPort refusing;
    LaunchWithBrokerAt(refusing.Port());
    bool connected = false;
    session_->Connect([&] { connected = true; });
    EXPECT_TRUE(LoaderShown());
    // The loader shows as soon as Connect is called, but the failure arrives through the loop, so
    // frames must run until the popup appears. Handling the failure also hides the loader.
    ASSERT_TRUE(StepUntil([&] { return PopupShown(); }));
    EXPECT_FALSE(connected);
    EXPECT_FALSE(LoaderShown());
    EXPECT_TRUE(session_->isconn);
    EXPECT_FALSE(session_->isConnected);
    // The error text follows the prefix with no separator, so anything that searches the log must
    // match it in that joined form.
    EXPECT_THAT(log_.FirstStartingWith("[RabbitMQ] Connection Failed"),
                StartsWith("[RabbitMQ] Connection Failedcannot connect to 127.0.0.1:"));
    // The launch values stay on the session even though the connect failed.
    EXPECT_EQ(session_->RMQ_Exchange, "Ludo_Test");
    EXPECT_FALSE(session_->RMQ_SSLEnable);

    // With a network reported, the same look that showed the popup before now starts a connect.
    // Three seconds are twelve frames, hence exactly one attempt.
    reachability_->SetAnswer(Reachability::ViaLocalAreaNetwork);
    session_->isConnectionStarted = true;
    StepFor(3, kQuarter);
    EXPECT_EQ(log_.Count("Reconnecting..."), 1u);
    EXPECT_TRUE(session_->reconnecting);
    // The flag stays up until the retry's own failure has been handled; the second failure line in
    // the log belongs to that retry.
    ASSERT_TRUE(StepUntil([&] { return !session_->reconnecting; }));
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] Connection Failed"), 2u);
    EXPECT_EQ(connectCallbacks_, 0);
}

// With no settings to build a factory from, the failure is handled inside Connect itself: the
// popup is up without a single frame in between, and the factory stays empty.
TEST_F(RabbitMQClientTest, WithoutLaunchSettingsTheConnectFails) {
    bool connected = false;
    session_->Connect([&] { connected = true; });
    EXPECT_FALSE(connected);
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(session_->factory.has_value());
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] Connection Failed"), 1u);
}

TEST_F(RabbitMQClientTest, OperationsOnASessionThatNeverConnectedAreLoggedAndAbsorbed) {
    session_->player_RoutingKey = "s1";
    // Starts empty, so the comparison with false holds only if the callback really ran.
    std::optional<bool> subscribed;
    session_->SubscribeQueue([&](bool ok, const std::string&) { subscribed = ok; });
    EXPECT_EQ(subscribed, false) << "the caller hears of the failure";
    EXPECT_EQ(log_.Count("[RabbitMQ] Subscribe Failed → Channel Closed"), 1u);

    EXPECT_FALSE(session_->SendMessage(R"({"action":"RollDice"})"))
        << "the caller hears the request was lost";
    EXPECT_EQ(log_.Count("[RabbitMQ] Cannot send → Channel Closed"), 1u);

    bool unsubscribed = false;
    // Unlike a subscribe, a failed unsubscribe does not run its callback. The empty key on the
    // next line is passed over without a log line.
    session_->UnSubscribeSingle("BroadCast_Private_s1", [&] { unsubscribed = true; });
    session_->UnSubscribeSingle("", [&] { unsubscribed = true; });
    EXPECT_FALSE(unsubscribed);
    EXPECT_EQ(log_.Count("[RabbitMQ] Cannot Unsubscribe → Channel Closed → BroadCast_Private_s1"), 1u);

    std::optional<bool> all;
    session_->UnSubscribeAll([&](bool ok, const std::string&) { all = ok; });
    EXPECT_EQ(all, true);

    int actions = 0;
    // Closing can be repeated and takes no action at all if none is given: three calls, two
    // actions run. None of them logs, nor does UnSubscribeAll, so the total below stays at the
    // three lines for subscribe, send and unsubscribe.
    session_->CloseAsync([&] { ++actions; });
    session_->CloseAsync();
    session_->CloseAsync([&] { ++actions; });
    EXPECT_EQ(actions, 2);
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] "), 3u);
}

// Destroys the session's object in the frame's update once the connect it starts there has failed and
// its completion waits in the loop's post queue, so that the completion reaches a destroyed session.
class GoesBeforeItsCompletion : public Behaviour {
  public:
    explicit GoesBeforeItsCompletion(RabbitMQClient& session) : session_(session) {}
    void Update() override {
        if (done_) {
            return;
        }
        // Set before the work, because this behaviour outlives the session and its Update runs
        // again in the next frame.
        done_ = true;
        session_.Connect([] {});
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Waits in real time inside the frame: the loop cannot drain its post queue while this
        // Update is running, so a pending post stays there until the session is destroyed. The
        // ten-second limit keeps a missing completion from hanging the run.
        while (Loop().Posts().Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        session_.Object().Destroy();
    }

  private:
    RabbitMQClient& session_;
    bool done_ = false;
};

TEST_F(RabbitMQClientTest, ACompletionPostedJustBeforeTheSessionWentIsDropped) {
    ClosedPort refusing;
    LaunchWithBrokerAt(refusing.Port());
    // Keeps the component's memory alive after its object is destroyed; IsDestroyed below and the
    // reference inside the helper both depend on it.
    const std::shared_ptr<Component> held = session_->shared_from_this();
    Root("Goer").AddComponent<GoesBeforeItsCompletion>(*session_);
    Step();
    ASSERT_TRUE(session_->IsDestroyed());
    ASSERT_GE(loop.Posts().Pending(), 1u) << "the failed connect's completion";
    // The first step ends with the completion still queued; this one drains it. It must notice
    // that its session is destroyed and do nothing, so no failure is logged and the loader that
    // Connect switched on stays on.
    Step();
    EXPECT_EQ(loop.Posts().Pending(), 0u);
    EXPECT_EQ(log_.CountStartingWith("[RabbitMQ] Connection Failed"), 0u);
    EXPECT_TRUE(LoaderShown()) << "a session that is gone leaves the root's loader alone";
}

// A failed connect with a popup object sets isconn; with the handle reset it has to stay false.
TEST_F(RabbitMQClientTest, WithoutAPopupObjectNothingChangesHands) {
    session_->network_Obj.Reset();
    session_->Connect({});
    EXPECT_FALSE(session_->isconn);
    EXPECT_EQ(connectCallbacks_, 0);
}

// The watchdog is the session's one way back; the AMQP layer's own recovery stays for the tools.
TEST_F(RabbitMQClientTest, TheSessionConnectsWithoutTheLayersOwnRecovery) {
    ClosedPort refusing;
    LaunchWithBrokerAt(refusing.Port());
    session_->Connect({});
    // The factory is there right after Connect, before any frame has run and before the outcome is
    // known. BuildFactory leaves automatic recovery on, and Connect switches it off for the
    // session, so two mechanisms do not reconnect at once.
    ASSERT_TRUE(session_->factory);
    EXPECT_FALSE(session_->factory->automaticRecovery);
    EXPECT_EQ(session_->factory->port, refusing.Port());
    EXPECT_TRUE(RabbitMQClient::BuildFactory(*root_->gameInfo_responnse->mq).automaticRecovery);
}

// Host, port, credentials, virtual host and TLS flag come from the launch settings and the CA file
// from the second argument, while heartbeat, connect timeout and recovery interval are set by
// BuildFactory itself. Nothing connects here.
TEST_F(RabbitMQClientTest, TheFactoryCarriesTheLaunchSettingsAndTheSessionTimings) {
    GameManager::Mq mq;
    mq.host = "mq.example.com";
    mq.amqpPort = 5671;
    mq.userName = "player";
    mq.password = "secret";
    mq.virtualHost = "ludo";
    mq.sslEnable = true;
    AmqpSettings settings = RabbitMQClient::BuildFactory(mq, "/etc/ca.pem");
    EXPECT_EQ(settings.host, "mq.example.com");
    EXPECT_EQ(settings.port, 5671);
    EXPECT_EQ(settings.user, "player");
    EXPECT_EQ(settings.password, "secret");
    EXPECT_EQ(settings.virtualHost, "ludo");
    EXPECT_TRUE(settings.tls);
    EXPECT_EQ(settings.caFile, "/etc/ca.pem");
    EXPECT_EQ(settings.heartbeat, 5s);
    EXPECT_EQ(settings.connectTimeout, 3s);
    EXPECT_TRUE(settings.automaticRecovery);
    EXPECT_EQ(settings.recoveryInterval, 5s);
}

}  // namespace
}  // namespace ludo
