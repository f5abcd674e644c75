/*
 * Drives a game screen through its whole life against a recorded broker session and checks what it
 * subscribes to, sends, shows and leaves behind. Each test opens the screen through the shared
 * fixture, moves virtual time with StepFor, and plays the other side by completing or failing
 * subscriptions, delivering table messages or answering captured calls. Waits are checked by
 * stepping to just before and just after the moment an action is due, so a changed delay in the
 * screen shows up here. The session, alerts and counters outlive a screen, so tests that open
 * several screens in a loop destroy each one and reset what they count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/LocalHttpServer.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace protocol_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds to the shared screen fixture the start state and the two questions most lifecycle tests
// need: how often a request went out, and whether the player has really left.
class LifecycleTest : public GameScreenTest {
  protected:
    // Counts the recorded requests whose action equals the given name exactly. Tests that care
    // about one phase clear session->sent first, since the count covers everything recorded since
    // the last clear.
    int Sent(const std::string& action) const {
        int n = 0;
        for (const auto& a : session->Actions()) {
            n += a == action ? 1 : 0;
        }
        return n;
    }
    // Leaving means three things together: the launch is dropped, the back flag is set and the
    // lobby was entered exactly once. A second return makes this false, so a test that leaves more
    // than once must set lobbyReturns back to 0 in between.
    bool Disconnected() const { return !root.gameInfo_responnse && root.isBack && lobbyReturns == 1; }
    // A screen that has connected and completed its first subscription, with nothing sent since.
    void OpenSubscribed(bool realRest = false) {
        // The first subscription goes out about 0.1 s after the connection, so 0.15 s is enough
        // for it to be waiting when CompleteSubscriptions runs. Completing it sends the first
        // request, which is then cleared so that tests count from zero; the wait for the table's
        // answer has nevertheless begun.
        OpenScreen(true, realRest);
        StepFor(0.15);
        session->CompleteSubscriptions();
        session->sent.clear();
    }
};

// The loader and both flags are first set to the opposite of what opening must produce, so the
// checks cannot pass on leftover state.
TEST_F(LifecycleTest, OpeningShowsTheLoaderRegistersWithTheSessionAndConnects) {
    loaderObject->SetActive(false);
    root.gameisStart = root.isSeatTaken = true;
    OpenScreen();
    EXPECT_TRUE(loaderObject->ActiveSelf());
    EXPECT_TRUE(screen->visible);
    EXPECT_FALSE(root.gameisStart || root.isSeatTaken);
    EXPECT_EQ(journal.calls.front(), "overlay cleared");
    EXPECT_TRUE(session->messageCallback && session->connectCallback && session->connectionStarted);
    EXPECT_TRUE(session->pendingConnect) << "the connection is opened when the screen starts";
    EXPECT_EQ(root.sceneName_ID, loop.Scenes().ActiveScene().Name() + " : " +
                                     std::to_string(loop.Scenes().ActiveScene().BuildIndex()));

    // Deactivating the screen must undo the whole registration. The combined check fails if even
    // one of the two callbacks or the started connection is left, as a session that outlives the
    // screen could then still call into it.
    comm->Object().SetActive(false);
    EXPECT_FALSE(session->messageCallback || session->connectCallback || session->connectionStarted);
}

TEST_F(LifecycleTest, ALaunchTableIsSubscribedWithBothKeysThenAskedForItsDetail) {
    OpenScreen(true);
    // 0.09 s and then 0.11 s lie on either side of the 0.1 s between connecting and subscribing.
    StepFor(0.09);
    EXPECT_THAT(session->subscriptions, IsEmpty());
    StepFor(0.02);
    ASSERT_EQ(session->subscriptions.size(), 1u);
    EXPECT_EQ(session->subscriptions[0].playerKey, "secret");
    EXPECT_EQ(session->subscriptions[0].tableKey, "table-1");
    // The loader covers the gap until the subscription is confirmed; the detail is asked for on
    // completion, because an answer sent before the binding exists could not reach this client.
    EXPECT_TRUE(loaderObject->ActiveSelf());
    session->CompleteSubscriptions();
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
    EXPECT_FALSE(loaderObject->ActiveSelf());
}

// A table id as short as "t1" does not count as a table. The subscription then carries the player
// key with an empty table key, and completion joins the pool instead of asking for a detail.
TEST_F(LifecycleTest, AShortTableIdWithAPoolTemplateJoinsThePool) {
    root.gameInfo_responnse = MakeLaunch("t1", "tpl-1");
    OpenScreen(true);
    StepFor(0.2);
    ASSERT_EQ(session->subscriptions.size(), 1u);
    EXPECT_EQ(session->subscriptions[0].playerKey, "secret");
    EXPECT_EQ(session->subscriptions[0].tableKey, "");
    session->CompleteSubscriptions();
    EXPECT_THAT(session->Actions(), ElementsAre("JoinTemplatePool"));
}

TEST_F(LifecycleTest, ALaunchWithoutIdsAsksWhetherToLeave) {
    // Neither the empty table id nor the two-letter template counts as an id. Answering false must
    // keep the launch; answering true must leave. One pass of the two returns to the lobby, so the
    // count needs no reset.
    for (bool ok : {false, true}) {
        root.gameInfo_responnse = MakeLaunch("", "ab");
        alerts.clear();
        OpenScreen(true);
        StepFor(0.2);
        EXPECT_THAT(session->subscriptions, IsEmpty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, "ok+close");
        EXPECT_EQ(alerts[0].header, "ALERT!");
        EXPECT_EQ(alerts[0].text, "Tournament ID, Table ID,\nTemplate ID are not found?");
        EXPECT_TRUE(alertObject->ActiveSelf());
        alerts[0].action(ok);
        EXPECT_EQ(Disconnected(), ok);
        EXPECT_TRUE(loaderObject->ActiveSelf()) << "the screen stays as it is";
        // The step after Destroy lets the removal take effect before the next pass opens a new
        // screen in the same scene.
        comm->Object().Destroy();
        Step();
    }
}

TEST_F(LifecycleTest, OutsideTheDevelopmentEnvironmentsABrokerWithoutTlsIsRefusedWithTheAlert) {
    struct Case {
        GameManager::Environment environment;
        bool tls;
        bool refused;
    };
    // Two conditions must meet for a refusal: an environment outside development and a broker
    // without TLS. The last two cases each lift one of them and must raise no alert.
    for (const Case& c : {Case{GameManager::Environment::Production, false, true},
                          Case{GameManager::Environment::Staging, false, true},
                          Case{GameManager::Environment::Production, true, false},
                          Case{GameManager::Environment::DevLocal, false, false}}) {
        root.environment_Select = c.environment;
        root.gameInfo_responnse = MakeLaunch("table-1", "tpl-1");
        root.gameInfo_responnse->mq = std::make_shared<GameManager::Mq>();
        root.gameInfo_responnse->mq->sslEnable = c.tls;
        alerts.clear();
        lobbyReturns = 0;
        // Unwired, the screen takes the app's own broker session, the one that crosses the network.
        auto& object = Root("GamePlayCommunication");
        // The object stays inactive while its components are added and its services replaced.
        // Activating it at once would start the screen before the alert recorder and the lobby
        // counter are in place, and their calls would be missed.
        object.SetActive(false);
        object.AddComponent<GamePlayRequest>();
        auto& unwired = object.AddComponent<GamePlayCommunication>();
        unwired.services.ShowMessage = [this](const std::string& h, const std::string& t, auto action) {
            alerts.push_back({"ok+close", h, t, action});
        };
        unwired.services.ReferashPage = [this](ludo::Handle<ludo::ViewObject>) { ++lobbyReturns; };
        object.SetActive(true);
        StepFor(0.2);
        // Exactly one alert is expected for a refusal, so a repeated connection attempt that
        // raises it again fails too. The streamed values name the failing case.
        ASSERT_EQ(alerts.size(), c.refused ? 1u : 0u) << static_cast<int>(c.environment) << c.tls;
        if (c.refused) {
            EXPECT_EQ(alerts[0].header, "ALERT!");
            EXPECT_EQ(alerts[0].text, "The connection to this table is not secure.\nThe game cannot start.");
            alerts[0].action(true);
            EXPECT_TRUE(Disconnected());
        }
        object.Destroy();
        Step();
    }
}

TEST_F(LifecycleTest, TheTableKeyIsSubscribedOnceAndTheDetailFollowsTheSubscription) {
    OpenScreen();
    const std::string detail = Message("TableDetail", 0, R"("tableStatus":"Turn")");
    // Both details arrive before any subscription has completed, so the key does not yet count as
    // bound and each causes a subscription. The third, delivered after completion, must add none.
    Deliver(detail);
    Deliver(detail);
    StepFor(0.05);
    EXPECT_EQ(session->subscriptions.size(), 2u) << "the second detail came before the binding was done";
    session->CompleteSubscriptions();
    Deliver(detail);
    StepFor(0.05);
    EXPECT_EQ(session->subscriptions.size(), 2u) << "a bound table key is not subscribed again";

    session->sent.clear();
    // Time since completion is now 0.05 + 0.9 = 0.95 s, just short of the one second delay; the
    // next step takes it to 1.15 s.
    StepFor(0.9);
    EXPECT_EQ(Sent("TableDetail"), 0);
    StepFor(0.2);
    EXPECT_EQ(Sent("TableDetail"), 2) << "one second after each completed subscription";
    // About 11.2 s have now passed since the subscriptions were made, beyond the 11 s or so after
    // which an unfinished one falls back to asking. A third detail here would mean that completion
    // left the fallback running.
    StepFor(10);
    EXPECT_EQ(Sent("TableDetail"), 2) << "the fallback was cancelled";
}

TEST_F(LifecycleTest, ASubscriptionThatNeverCompletesStillLeadsToATableDetail) {
    OpenScreen();
    // The subscription is deliberately left open. The fallback must ask between 10.9 and 11.1 s,
    // so that a lost confirmation cannot strand the player.
    comm->CreatePublicChannel();
    StepFor(10.9);
    EXPECT_EQ(Sent("TableDetail"), 0);
    StepFor(0.2);
    EXPECT_EQ(Sent("TableDetail"), 1);
}

TEST_F(LifecycleTest, WhenTheConnectionComesBackATablePlayerAsksForItsDetailAndAPoolPlayerAsksTheServer) {
    OpenSubscribed();
    session->connectCallback();
    StepFor(1.1);
    EXPECT_EQ(Sent("TableDetail"), 1);
    EXPECT_THAT(gets, IsEmpty());

    // Shortening the table id turns the same screen into a pool player's. The question to the
    // server goes out within the callback itself, with no time stepped, unlike the table detail,
    // which follows a second later.
    root.gameInfo_responnse->tableId = "t1";
    session->connectCallback();
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].url, "https://rest.example/api/v2/ludo/amIStillMatching");
    EXPECT_EQ(gets[0].auth, "Basic abc");
}

// A move lost on a session that is down leaves the player waiting for an answer that never comes. Once
// the session is back, whether it says so through its callback or is only seen up again, the table is
// asked for its detail, once for however many moves were lost.
TEST_F(LifecycleTest, MovesLostWhileTheSessionIsDownAreFollowedByOneTableDetailOnceItIsBack) {
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "the session tells" : "the session is seen up again");
        OpenSubscribed();
        session->connected = false;
        // Of the three lost requests, the roll and the token move leave the player waiting, while
        // the pong does not. Recovery must merge the two into a single detail.
        request->RollDice();
        request->TokenPlayed(2);
        request->Pong();
        EXPECT_THAT(session->sent, IsEmpty());
        EXPECT_EQ(session->lost.size(), 3u);
        StepFor(10);
        EXPECT_THAT(session->sent, IsEmpty()) << "nothing is asked while the session is down";

        // In the first pass nothing but the connected flag changes, so the screen has to notice
        // the return by itself; in the second the callback reports it as well, and the two routes
        // together must still ask once.
        session->connected = true;
        if (told) {
            session->connectCallback();
        }
        StepFor(3);
        EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
        // Ten more seconds show that the recovery is over and is not repeated.
        StepFor(10);
        EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
        comm->Object().Destroy();
        Step();
        // The session is shared by both passes, so its lost requests must be cleared or the count
        // of three would fail the second time.
        session->lost.clear();
    }
}

// A lost request that leaves nobody waiting (an answer to a ping, a table detail the watchdogs ask again)
// is only logged.
TEST_F(LifecycleTest, OtherRequestsLostWhileTheSessionIsDownAreOnlyLogged) {
    OpenSubscribed();
    session->connected = false;
    request->Pong();
    request->TableDetail();
    session->connected = true;
    // Three seconds is the time in which a lost move is recovered in the test above, so silence
    // here means that no recovery was planned.
    StepFor(3);
    EXPECT_THAT(session->sent, IsEmpty());
}

// A subscription that fails because the session went down is made again when the session is back; one
// the session refuses while it stays up leaves a table player to the table's silence.
TEST_F(LifecycleTest, AFailedFirstSubscriptionIsMadeAgainOnceTheSessionIsBack) {
    OpenScreen(true);
    StepFor(0.15);
    ASSERT_EQ(session->subscriptions.size(), 1u);
    session->connected = false;
    session->FailSubscriptions("the channel is closed");
    EXPECT_THAT(session->sent, IsEmpty());
    EXPECT_TRUE(loaderObject->ActiveSelf());
    // Retrying waits for the session, not for time: five seconds while it is down add no attempt,
    // and the second attempt comes within 0.7 s of its return.
    StepFor(5);
    EXPECT_EQ(session->subscriptions.size(), 1u);

    session->connected = true;
    StepFor(0.7);
    ASSERT_EQ(session->subscriptions.size(), 2u);
    session->CompleteSubscriptions();
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
    EXPECT_FALSE(loaderObject->ActiveSelf());

    // The table has answered; the next stage's table is refused while the session stays up.
    Deliver(Message("DiceRolled", 10));
    // Processing the delivered message ends the wait begun by the detail request above. Otherwise
    // that earlier wait could raise the alert and hide what the refused subscription does.
    Drain();
    root.gameInfo_responnse->tableId = "table-2";
    comm->JoinTournamentRoundWithTableID();
    session->FailSubscriptions("refused");
    // Steps to 29 s and then to 31 s after the refused join. With the session still up there is no
    // retry to wait for, so the 30 s silence limit is what gets the player out.
    StepFor(TableSession::kAnswerTimeout - 1);
    EXPECT_TRUE(alerts.empty());
    StepFor(2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, TableSession::kNoAnswerText);
}

// The broker was down when the screen opened: the first connect never completed. The connection that
// comes back still makes the first subscription, and the player joins his pool or asks for his table.
TEST_F(LifecycleTest, AConnectionBackBeforeTheFirstSubscriptionStillMakesIt) {
    struct Case {
        std::string tableId;
        std::string templateId;
        std::string request;
    };
    for (const Case& c : {Case{"", "tpl-1", "JoinTemplatePool"}, Case{"table-1", "", "TableDetail"}}) {
        SCOPED_TRACE(c.request);
        root.gameInfo_responnse = MakeLaunch(c.tableId, c.templateId);
        OpenScreen();
        ASSERT_TRUE(session->pendingConnect) << "the first connect has not completed";
        // The callback comes while the first connect is still pending. Treating it as an ordinary
        // return would ask for a detail, or ask after a pool place, on a session with no
        // subscription; it must run the first subscription instead.
        session->connectCallback();
        StepFor(0.15);
        ASSERT_EQ(session->subscriptions.size(), 1u);
        EXPECT_EQ(session->subscriptions[0].playerKey, "secret");
        EXPECT_EQ(session->subscriptions[0].tableKey, c.tableId);
        session->CompleteSubscriptions();
        EXPECT_THAT(session->Actions(), ElementsAre(c.request));
        EXPECT_THAT(gets, IsEmpty()) << "a player who never joined is not asked after";

        // Once subscribed, a connection that comes back recovers as before.
        session->sent.clear();
        session->connectCallback();
        // 1.1 s covers the one second delay of a normal recovery, and the subscription count must
        // remain at one.
        StepFor(1.1);
        EXPECT_EQ(session->subscriptions.size(), 1u);
        comm->Object().Destroy();
        Step();
        // The next pass expects exactly one subscription and one request again, so the records of
        // this screen are cleared once it has gone.
        session->subscriptions.clear();
        session->sent.clear();
        gets.clear();
    }
}

// The server is gone while the broker still runs: the table detail asked for never comes. After 30 s of
// silence the player sees the failure alert and goes back to the lobby; a table that answers, or a
// session that is down (its own recovery is under way), keeps him.
TEST_F(LifecycleTest, ATableThatStaysSilentAfterTheClientAskedIsLeftAfterThirtySeconds) {
    OpenSubscribed();
    ASSERT_TRUE(alerts.empty());
    // The wait began with the detail request inside OpenSubscribed. 29.5 s must stay quiet and
    // 30.5 s must show the alert.
    StepFor(TableSession::kAnswerTimeout - 0.5);
    EXPECT_TRUE(alerts.empty());
    StepFor(1);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, "ok");
    EXPECT_EQ(alerts[0].header, "ALERT!");
    EXPECT_EQ(alerts[0].text, TableSession::kNoAnswerText);
    EXPECT_TRUE(alertObject->ActiveSelf());
    EXPECT_EQ(lobbyReturns, 0) << "the player reads the alert first";
    alerts[0].action(true);
    EXPECT_TRUE(Disconnected());
}

TEST_F(LifecycleTest, ATableThatAnswersOrASessionThatIsDownKeepsThePlayer) {
    OpenSubscribed();
    StepFor(20);
    // The answer arrives 20 s into the wait. If it did not end the wait, the alert would appear 10
    // s into the next step, at 30 s.
    Deliver(Message("DiceRolled", 10));
    StepFor(TableSession::kAnswerTimeout);
    EXPECT_TRUE(alerts.empty()) << "the table answered";

    // A new request starts a new wait, since the previous one has been answered.
    request->TableDetail();
    session->connected = false;
    StepFor(TableSession::kAnswerTimeout + 1);
    EXPECT_TRUE(alerts.empty()) << "while the session is down its recovery runs";
    session->connected = true;
    // The time spent down does not count towards the limit: 31 s have already passed without an
    // alert, and a further 30 s with the session up bring exactly one.
    StepFor(TableSession::kAnswerTimeout);
    ASSERT_EQ(alerts.size(), 1u) << "once the session is up the table has its 30 s again";
    EXPECT_EQ(alerts[0].text, TableSession::kNoAnswerText);
}

// A refusal of the table detail is a server failure: its own text, and OK leads back to the lobby.
TEST_F(LifecycleTest, ARefusedTableDetailShowsTheServersTextAndLeaves) {
    OpenSubscribed();
    Deliver(Message("TableDetail", 5, "", "", R"("success":false,"errorCode":3,"message":"No such table")"));
    StepFor(0.05);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "No such table");
    alerts[0].action(true);
    EXPECT_TRUE(Disconnected());
    // The refusal is itself an answer and the player has left, so the silence limit must not add
    // its own alert after the full 30 s.
    StepFor(TableSession::kAnswerTimeout + 1);
    EXPECT_EQ(alerts.size(), 1u) << "no second alert";
}

TEST_F(LifecycleTest, TheMatchingAnswerDecidesWhereThePoolPlayerGoes) {
    struct Case {
        std::string name;
        bool ok;
        std::string body;
        bool toLobby;
        bool loaderHidden;
        std::string tableId;  // the launch table afterwards
        std::size_t subscriptions;
    };
    // A refused answer does not move the player even though it names a table, so success is
    // weighed before the table id. A readable answer that neither keeps him matching nor names a
    // table sends him to the lobby, as does a failed or unreadable one.
    const std::vector<Case> cases = {
        {"call failed", false, "HTTP 500", true, true, "", 0},
        {"not readable", true, "<html>", true, true, "", 0},
        {"refused", true, R"({"success":false,"responsePacket":{"tableId":"table-5"}})", false, true, "", 0},
        {"still matching", true, R"({"success":true,"responsePacket":{"stillMatching":true}})", false, true,
         "", 0},
        {"neither", true, R"({"success":true,"responsePacket":{"stillMatching":false,"tableId":""}})", true,
         true, "", 0},
        {"placed", true, R"({"success":true,"responsePacket":{"tableId":"table-5"}})", false, false,
         "table-5", 1},
    };
    // One screen serves all cases, so each resets the launch, the records, the loader and the
    // lobby count. The placed case must stay last, because the checks after the loop continue from
    // its pending subscription.
    OpenSubscribed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.gameInfo_responnse = MakeLaunch("", "tpl-1");
        gets.clear();
        session->subscriptions.clear();
        session->sent.clear();
        lobbyReturns = 0;
        loaderObject->SetActive(true);
        comm->OnConnection();
        ASSERT_EQ(gets.size(), 1u);
        gets[0].callback(c.ok, c.body);
        EXPECT_EQ(lobbyReturns, c.toLobby ? 1 : 0);
        // The loader stays up for a placed player alone, because his new table still has to be
        // subscribed; it goes away on completion below.
        EXPECT_EQ(loaderObject->ActiveSelf(), !c.loaderHidden);
        EXPECT_EQ(root.gameInfo_responnse->tableId, c.tableId);
        EXPECT_EQ(session->subscriptions.size(), c.subscriptions);
        EXPECT_THAT(session->sent, IsEmpty());
    }
    EXPECT_EQ(session->tableKey, "table-5");
    session->CompleteSubscriptions();
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
    EXPECT_FALSE(loaderObject->ActiveSelf());
}

TEST_F(LifecycleTest, APoolPlayerWhomTheServerNoLongerHoldsIsSentBackOverRealHttp) {
    using Reply = ludo::LocalHttpServer::Reply;
    ludo::LocalHttpServer rest;
    // The loopback server speaks plain http, which only a development environment talks to.
    root.environment_Select = GameManager::Environment::DevLocal;
    const std::string path = "/api/v2/ludo/amIStillMatching";
    struct Case {
        Reply reply;
        int lobbyReturns;
    };
    // The last case pairs status 401 with a body that says he is still matching. The status wins,
    // and he is sent back.
    const std::vector<Case> cases = {
        {Reply::Text(200, R"({"success":true,"responsePacket":{"stillMatching":true}})", "application/json"),
         0},
        {Reply::Text(200, R"({"success":true,"responsePacket":{"stillMatching":false,"tableId":""}})",
                     "application/json"),
         1},
        {Reply::Text(401, R"({"success":true,"responsePacket":{"stillMatching":true}})", "application/json"),
         1},
    };
    root.gameInfo_responnse = MakeLaunch("", "tpl-1");
    OpenSubscribed(true);
    // The address is replaced after opening, so the question asked by OnConnection below goes to
    // the loopback server.
    comm->services.Host = [&] { return rest.Url(""); };
    std::size_t asked = 0;
    for (const auto& c : cases) {
        rest.Route(path, c.reply);
        lobbyReturns = 0;
        loaderObject->SetActive(true);
        comm->OnConnection();
        ++asked;
        // The answer crosses a real socket, so the loop is stepped until it arrives. The loader
        // goes away in all three cases, which makes it the common sign that the answer has been
        // handled.
        ASSERT_TRUE(StepUntil([&] { return !loaderObject->ActiveSelf(); }));
        EXPECT_EQ(lobbyReturns, c.lobbyReturns);
        // The server's count runs on across cases, so comparing it with the running total shows
        // one request per connection and no retry.
        EXPECT_EQ(rest.RequestCount(path), asked);
    }
    EXPECT_EQ(rest.Requests().at(0).Header("Authorization"), "Basic abc");
}

TEST_F(LifecycleTest, TheExitsDropTheLaunchSetTheFlagsAndReturnToTheLobby) {
    struct Case {
        std::string name;
        std::function<void(GamePlayCommunication&)> exit;
        bool keepsLaunch;
        int preferenceClears;
    };
    // DisconnectAppWithReConnect is the one exit that keeps the launch, and UnAuthorizedApp the
    // one that clears the stored preferences.
    const std::vector<Case> cases = {
        {"DisconnectApp", [](auto& c) { c.DisconnectApp(); }, false, 0},
        {"UnJoinApp", [](auto& c) { c.UnJoinApp(); }, false, 0},
        {"UnAuthorizedApp", [](auto& c) { c.UnAuthorizedApp(); }, false, 1},
        {"DisconnectAppWithReConnect", [](auto& c) { c.DisconnectAppWithReConnect(); }, true, 0},
    };
    OpenScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous exit changed all of this, so it is restored; otherwise a later exit that
        // did nothing would pass.
        root.gameInfo_responnse = MakeLaunch("table-1", "tpl-1");
        root.gameisStart = root.isSeatTaken = true;
        root.isBack = false;
        lobbyReturns = preferenceClears = 0;
        c.exit(*comm);
        EXPECT_EQ(static_cast<bool>(root.gameInfo_responnse), c.keepsLaunch);
        EXPECT_FALSE(root.gameisStart || root.isSeatTaken);
        EXPECT_TRUE(root.isBack);
        EXPECT_EQ(preferenceClears, c.preferenceClears);
        EXPECT_EQ(lobbyReturns, 1);
        request->RollDice();
        EXPECT_THAT(session->sent, IsEmpty()) << "requests stop at once";
    }
}

TEST_F(LifecycleTest, ComingBackFromTheBackgroundAsksForTheDetailAndKeepsAReadyScreenAsItWas) {
    struct Case {
        bool allReady;
        bool visibleBefore;
        bool visibleAfter;
        bool push;
    };
    OpenScreen();
    // A ready screen keeps its visibility, here hidden, and gets the push flag; one that is not
    // ready is made visible without it. The detail is asked for in both cases, since messages may
    // have been missed in the background.
    for (const auto& c : {Case{true, false, false, true}, Case{false, false, true, false}}) {
        screen->allReady = c.allReady;
        screen->visible = c.visibleBefore;
        screen->push = false;
        session->sent.clear();
        loop.SetPaused(true);
        EXPECT_THAT(session->sent, IsEmpty()) << "nothing when going";
        loop.SetPaused(false);
        EXPECT_EQ(screen->visible, c.visibleAfter);
        EXPECT_EQ(screen->push, c.push);
        EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
    }
}

TEST_F(LifecycleTest, DestroyingTheScreenStopsRequestsAndTheTurnPoll) {
    OpenScreen();
    comm->gameData->responsePacket->tableModel->tableStatus = "Turn";
    // With the status "Turn" the poll acts once within 3 s. The 5 s after destruction are longer
    // than that, so an unchanged count shows that the poll has stopped.
    StepFor(3);
    EXPECT_EQ(journal.Count("spinner off"), 1);
    comm->Object().Destroy();
    Step();
    EXPECT_TRUE(root.isBack);
    StepFor(5);
    EXPECT_EQ(journal.Count("spinner off"), 1);
}

// An alert outlives the screen that raised it: answered after the screen has gone (the player left by
// another way, a new screen may already be up), its OK must not end the next table's launch or wipe the
// stored preferences.
TEST_F(LifecycleTest, AnAlertAnsweredAfterTheScreenHasGoneLeavesEverythingAsItIs) {
    struct Case {
        std::string name;
        std::function<void()> raise;
        std::string tableId = "table-1";
    };
    // The first case needs no trigger: its missing ids raise the alert soon after opening. The
    // others use the default table id and provoke the alert through a message or through silence.
    const std::vector<Case> cases = {
        {"no ids", [] {}, ""},
        {"unauthorised",
         [&] {
             Deliver(Message("DiceRolled", 5, "", "", R"("success":false,"message":"Unauthorised Access")"));
         }},
        {"invalid table",
         [&] {
             Deliver(
                 Message("DiceRolled", 5, "", "", R"("success":false,"message":"Invalid table selection.")"));
         }},
        {"server failure",
         [&] { Deliver(Message("DiceRolled", 5, "", "", R"("success":true,"errorCode":2)")); }},
        {"silent table", [&] { StepFor(TableSession::kAnswerTimeout + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.gameInfo_responnse = MakeLaunch(c.tableId, c.tableId.empty() ? "ab" : "tpl-1");
        alerts.clear();
        OpenSubscribed();
        c.raise();
        StepFor(0.2);
        ASSERT_EQ(alerts.size(), 1u);
        comm->Object().Destroy();
        Step();
        // The new launch stands for the next table. It is compared as a pointer afterwards, so
        // even replacing it with an equal copy would fail.
        const auto launch = MakeLaunch("table-2", "");
        root.gameInfo_responnse = launch;
        alerts[0].action(true);
        EXPECT_EQ(root.gameInfo_responnse, launch);
        // Neither counter is reset between cases, as both must stay at zero throughout.
        EXPECT_EQ(preferenceClears, 0);
        EXPECT_EQ(lobbyReturns, 0);
    }
}

TEST_F(LifecycleTest, TheStageLabelHighlightsTheMatchToPlay) {
    OpenScreen();
    auto& labelObject = Root("round_Text");
    auto& label = labelObject.AddComponent<ludo::TextLabel>();
    comm->round_Text = ludo::MakeHandle(&label);
    struct Case {
        int round;
        bool shown;
        std::string text;
    };
    for (const auto& c : {Case{2, true, "<#FBC02D>Match 1</color> / Final Match"},
                          Case{1, true, "Match 1 / <#FBC02D>Final Match"}, Case{3, false, ""}}) {
        // The label starts empty and in the opposite active state, so ShowRound has to switch it
        // itself. Round 3 must hide it and leave the text empty.
        label.text.clear();
        labelObject.SetActive(!c.shown);
        comm->round = c.round;
        comm->ShowRound();
        EXPECT_EQ(labelObject.ActiveSelf(), c.shown) << c.round;
        EXPECT_EQ(label.text, c.text);
    }
}

// Builds a tournament from nested lists: stages, then the tables of a stage, then the player ids
// at a table. Tables are numbered T1, T2 and so on across all stages, so a higher number in a
// later stage identifies the table uniquely.
Model::TournamentDetail Tournament(const std::vector<std::vector<std::vector<std::string>>>& stages) {
    Model::TournamentDetail detail;
    int n = 0;
    for (const auto& tables : stages) {
        auto stage = std::make_shared<Model::Round>();
        for (const auto& players : tables) {
            auto table = std::make_shared<Model::RoundTable>();
            // Built apart and moved in: GCC 12 warns falsely about writing text into it in release builds.
            std::string id(1, 'T');
            id += std::to_string(++n);
            table->tableId = std::move(id);
            for (const auto& id : players) {
                auto player = std::make_shared<Model::TablePlayer>();
                player->playerId = id;
                table->tablePlayers.push_back(player);
            }
            stage->roundTables.push_back(table);
        }
        detail.rounds.push_back(stage);
    }
    return detail;
}

TEST_F(LifecycleTest, TournamentOperationsFindTheLatestTableOfTheLocalPlayer) {
    OpenScreen();
    root.tempLoginResponse->playerId = "me";
    // The tables are T1 with a and b, T2 with me and c in the first stage, and T3 with x and me in
    // the second. The player sits at T2 and T3, and the later stage wins.
    const auto both = Tournament({{{"a", "b"}, {"me", "c"}}, {{"x", "me"}}});
    comm->GetTableID(both);
    EXPECT_EQ(root.gameInfo_responnse->tableId, "T3");
    // A player found at no table gets an empty id, which also removes the T3 left from the call
    // before.
    comm->GetTableID(Tournament({{{"a"}}, {{"b"}}}));
    EXPECT_EQ(root.gameInfo_responnse->tableId, "");

    struct Case {
        Model::TournamentDetail detail;
        bool goesOn;
        int round;
    };
    // The round becomes the number of stages, also when the answer is false. The player goes on if
    // there are no stages yet or he sits in the latest of one or two; having played only an
    // earlier stage ends it, and so does a third stage even with him in it.
    const std::vector<Case> cases = {
        {Tournament({}), true, 0},
        {Tournament({{{"a"}, {"me"}}}), true, 1},
        {Tournament({{{"a"}}}), false, 1},
        {both, true, 2},
        {Tournament({{{"me"}}, {{"a"}}}), false, 2},
        {Tournament({{{"me"}}, {{"me"}}, {{"me"}}}), false, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(comm->CheckIamExit(c.detail), c.goesOn);
        EXPECT_EQ(comm->round, c.round);
    }
}

TEST_F(LifecycleTest, JoiningAStageTableResubscribesOnlyForANewTable) {
    OpenScreen();
    auto& spinnerObject = Root("spinner");
    comm->spinner = spinnerObject.GetHandle();
    // The session already holds the launch's table key, so joining just hides the loader and the
    // spinner. Subscribing again would repeat a binding that exists.
    session->tableKey = "table-1";
    comm->JoinTournamentRoundWithTableID();
    EXPECT_THAT(session->subscriptions, IsEmpty());
    EXPECT_FALSE(loaderObject->ActiveSelf());
    EXPECT_FALSE(spinnerObject.ActiveSelf());

    // A different id is subscribed within the call, with no delay to step through, and its
    // completion asks for the new table's detail.
    root.gameInfo_responnse->tableId = "table-2";
    comm->JoinTournamentRoundWithTableID();
    ASSERT_EQ(session->subscriptions.size(), 1u);
    EXPECT_EQ(session->subscriptions[0].tableKey, "table-2");
    session->CompleteSubscriptions();
    EXPECT_THAT(session->Actions(), ElementsAre("TableDetail"));
}

}  // namespace
}  // namespace protocol_test
