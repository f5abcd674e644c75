/*
 * Test doubles and a ready-made scene let protocol tests drive the game screen without a broker, a
 * board or a REST server. A test opens the screen, feeds it JSON texts through the message
 * callback it registered on the recording session, and steps engine time so that the main loop
 * drains them. What the screen then does shows up in the session's sent list, in the board's
 * vectors and in one journal shared by board, matchmaking screen and services. Connects,
 * subscriptions and closes stay pending until the test completes them, so each half-finished state
 * can be examined.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Functions.h"
#include "app/GameManager.h"
#include "platform/engine/Routine.h"
#include "protocol/GamePlayCommunication.h"
#include "protocol/GamePlayEvents.h"
#include "protocol/GamePlayRequest.h"
#include "protocol/MatchmakingScreen.h"
#include "tests/support/EngineTest.h"
#include "transport/BrokerSession.h"
#include "wire/CompressAndDecomperassion.h"
#include "wire/RequestResponseModel.h"

namespace protocol_test {

using Model = RequestResponseModel;

// A broker session that records what the game screen asks of it. Completions are kept until the test
// runs them, as the real session runs them later on the main loop.
class RecordingSession : public BrokerSession {
  public:
    // The keys are copied when the subscription is asked for, so a later key change does not alter
    // the record.
    struct Subscription {
        std::string playerKey;
        std::string tableKey;
    };

    std::vector<std::string> sent;
    // Texts refused while `connected` was false; Requests() and Actions() leave them out.
    std::vector<std::string> lost;
    std::vector<Subscription> subscriptions;
    // Callbacks still owed to the screen, in the order they were asked for. `subscriptions` keeps
    // its entries after completion, while this list is emptied.
    std::vector<Subscribed> pendingSubscribed;
    std::function<void()> pendingConnect;
    std::string playerKey;
    std::string tableKey;
    // The table key bound by the last completed subscription.
    std::string boundTableKey;
    MessageCallback messageCallback;
    std::function<void()> connectCallback;
    bool connectionStarted = false;
    // While false the session is down: requests are lost, as on a closed channel.
    bool connected = true;
    int unsubscribeAlls = 0;
    int closes = 0;
    std::function<void()> pendingClose;

    // Only the latest callback is kept: a second Connect before the test runs the first replaces
    // it.
    void Connect(std::function<void()> connect) override { pendingConnect = std::move(connect); }
    void SubscribeQueue(Subscribed onSubscribed) override {
        subscriptions.push_back({playerKey, tableKey});
        pendingSubscribed.push_back(std::move(onSubscribed));
    }
    // True only while the bound key is the current one. With "t1" bound, setting the key to "t2"
    // makes this false until a subscription completes again.
    bool PublicChannelIsConnected() override { return !tableKey.empty() && boundTableKey == tableKey; }
    // A lost request is kept apart from those that went out.
    bool SendMessage(const std::string& message) override {
        (connected ? sent : lost).push_back(message);
        // The caller learns of the loss only from this result; nothing is sent again when
        // `connected` turns true.
        return connected;
    }
    std::string GetPlayerRoutingKey() const override { return playerKey; }
    void SetPlayerRoutingKey(const std::string& key) override { playerKey = key; }
    std::string GetTableRoutingKey() const override { return tableKey; }
    void SetTableRoutingKey(const std::string& key) override { tableKey = key; }
    void SetMessageCallback(MessageCallback callback) override { messageCallback = std::move(callback); }
    void SetConnectCallback(std::function<void()> callback) override {
        connectCallback = std::move(callback);
    }
    void SetConnectionStarted(bool started) override { connectionStarted = started; }
    bool IsConnected() const override { return connected; }
    // Subscriptions still pending survive this call, so completing them afterwards binds the table
    // key again.
    void UnSubscribeAll() override {
        ++unsubscribeAlls;
        boundTableKey.clear();
    }
    // The close completes when the test says so, as the real one does later on the main loop.
    void CloseAsync(std::function<void()> closed) override {
        ++closes;
        pendingClose = std::move(closed);
    }

    // Completes every subscription asked for so far, or fails them with `error`.
    void CompleteSubscriptions() { FinishSubscriptions(true, {}); }
    void FailSubscriptions(const std::string& error) { FinishSubscriptions(false, error); }
    // Success binds the table key as it stands now, not the one recorded with the subscription,
    // and does so before the callback runs, so that the callback already finds the public channel
    // connected. A failure leaves an earlier binding in place.
    void FinishSubscriptions(bool ok, const std::string& error) {
        // The list is taken out first because a callback may subscribe again: the new entry then
        // waits for the next completion instead of growing the vector under the loop.
        auto pending = std::move(pendingSubscribed);
        pendingSubscribed.clear();
        for (auto& done : pending) {
            if (ok) {
                boundTableKey = tableKey;
            }
            if (done) {
                done(ok, error);
            }
        }
    }
    // Parses the sent texts anew at each call. A text that cannot be read may leave a null entry,
    // so check before dereferencing; positions match those in `sent`.
    std::vector<std::shared_ptr<Model::GamePlayRequest>> Requests() const {
        std::vector<std::shared_ptr<Model::GamePlayRequest>> out;
        for (const auto& text : sent) {
            out.push_back(TzCommon::Functions::ToObj_FromJson<Model::GamePlayRequest>(text));
        }
        return out;
    }
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& request : Requests()) {
            // The placeholder keeps the positions in step with `sent` when a request could not be
            // read.
            out.push_back(request ? request->action : "?");
        }
        return out;
    }
};

// Everything the board, the matchmaking screen and the other parts are asked, in one journal, so that
// tests can state the order of calls across them. A routine can be made to last a while.
struct Journal {
    std::vector<std::string> calls;
    // Keyed by the exact journal name. A name without an entry finishes without waiting and writes
    // no " end" line.
    std::map<std::string, double> durations;

    // The name is taken by value because the coroutine still needs it after the wait, when a
    // reference to the caller's string could dangle. With durations["KnowOut"] = 0.5 the journal
    // gets "KnowOut" and, after the wait, "KnowOut end"; whatever runs in between lands between
    // the two.
    ludo::Routine Run(std::string name) {
        calls.push_back(name);
        if (auto found = durations.find(name); found != durations.end()) {
            co_await ludo::Wait(found->second);
            calls.push_back(name + " end");
        }
    }
    // Compares whole entries, so "KnowOut end" does not count towards "KnowOut".
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& call : calls) {
            n += call == name ? 1 : 0;
        }
        return n;
    }
};

// Stands in for the board. Every handler passes through Note(), which copies fields of the message
// and then hands the handler's name to the journal.
class RecordingBoard : public GamePlayEvents {
  public:
    explicit RecordingBoard(Journal& journal) : journal_(journal) {}
    // What the state said when each handler started.
    std::vector<std::int64_t> stamps;
    // Grows together with `stamps` and `messages`: the same index in the three vectors belongs to
    // the same call.
    std::vector<std::string> actionsSeen;
    std::vector<std::string> messages;

    ludo::Routine TableDetailCallback(Message m) override { return Note("TableDetailCallback", m); }
    ludo::Routine GameStartCallback(Message m) override { return Note("GameStartCallback", m); }
    ludo::Routine DiceTurnCallback(Message m) override { return Note("DiceTurnCallback", m); }
    ludo::Routine DiceRolledCallback(Message m) override { return Note("DiceRolledCallback", m); }
    ludo::Routine TokenTurnCallback(Message m) override { return Note("TokenTurnCallback", m); }
    ludo::Routine TokenPlayedCallback(Message m) override { return Note("TokenPlayedCallback", m); }
    ludo::Routine ResultCallback(Message m) override { return Note("ResultCallback", m); }
    ludo::Routine KnowOut(Message m) override { return Note("KnowOut", m); }
    ludo::Routine TakeSeatCallback(Message m) override { return Note("TakeSeatCallback", m); }
    ludo::Routine SeatTakenCallback(Message m) override { return Note("SeatTakenCallback", m); }
    ludo::Routine SeatLeavedCallback(Message m) override { return Note("SeatLeavedCallback", m); }
    ludo::Routine WaitingForGameCallback(Message m) override { return Note("WaitingForGameCallback", m); }
    ludo::Routine ShowDetailTurn(Message m) override { return Note("ShowDetailTurn", m); }
    // The flag is not recorded, so a test cannot tell from the journal which value was passed.
    ludo::Routine ShowPoolPrize(Message m, bool) override { return Note("ShowPoolPrize", m); }
    ludo::Routine ControlPlayer(Message m, bool) override { return Note("ControlPlayer", m); }
    void SetResultVisible(bool visible) override {
        journal_.calls.push_back(visible ? "result shown" : "result hidden");
    }

  private:
    // This is a plain function, not a coroutine: the fields are read at the call itself, so later
    // changes to a shared state do not show in the vectors. The message must not be null.
    ludo::Routine Note(const char* name, const Message& m) {
        stamps.push_back(m->timeStamp);
        actionsSeen.push_back(m->action);
        messages.push_back(m->message);
        return journal_.Run(name);
    }
    // Held by reference, so the journal has to outlive the board.
    Journal& journal_;
};

// Stands in for the matchmaking screen. The flags are plain values: the test sets them to steer
// the game screen, or reads them to see what it set.
class RecordingScreen : public MatchmakingScreen {
  public:
    explicit RecordingScreen(Journal& journal) : journal_(journal) {}
    bool visible = false;
    bool enabled = false;
    bool allReady = false;
    bool push = false;

    ludo::Routine PoolCountUpdate(Message) override { return journal_.Run("PoolCountUpdate"); }
    ludo::Routine ShowTemplateData(Message) override { return journal_.Run("ShowTemplateData"); }
    ludo::Routine ShowData(Message) override { return journal_.Run("ShowData"); }
    // The arguments become part of the entry: a countdown of 5 with prize "100" and fire set gives
    // "GameStartEvent 5 100 fire". Tests must match the whole text.
    void GameStartEvent(std::int32_t countDown, const std::string& potPrize, bool fire) override {
        journal_.calls.push_back("GameStartEvent " + std::to_string(countDown) + " " + potPrize +
                                 (fire ? " fire" : ""));
    }
    // The trailing underscore stays in the entry, so the journal tells the two start events apart.
    void GameStartEvent_(std::int32_t countDown, const std::string& potPrize, bool fire) override {
        journal_.calls.push_back("GameStartEvent_ " + std::to_string(countDown) + " " + potPrize +
                                 (fire ? " fire" : ""));
    }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
    void SetEnabled(bool e) override { enabled = e; }
    bool IsAllReady() const override { return allReady; }
    bool IsPush() const override { return push; }
    void SetPush(bool p) override { push = p; }

  private:
    Journal& journal_;
};

// A game screen with its root, launch records, session and recording doubles. The screen object is
// built inactive, wired, then activated, as the scene builder does.
class GameScreenTest : public ludo::testing::EngineTest {
  protected:
    // One dialog the screen asked for. `kind` is "ok" or "ok+close" after the service used, and
    // `action` is kept so that a test can answer as the player would.
    struct Alert {
        std::string kind;
        std::string header;
        std::string text;
        GameScreenServices::AlertAction action;
    };
    // One REST request held open: the test plays the server by calling `callback` with a success
    // flag and a body.
    struct Get {
        std::string url;
        std::string auth;
        std::function<void(bool, const std::string&)> callback;
    };

    // Member initialisers run before SetUp(), so the root exists by the time the launch record is
    // filled in.
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    // Declared before `board` and `screen`, which take a reference to it in their own
    // initialisers.
    Journal journal;
    std::shared_ptr<RecordingBoard> board = std::make_shared<RecordingBoard>(journal);
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>(journal);
    std::vector<Alert> alerts;
    std::vector<Get> gets;
    int lobbyReturns = 0;
    int preferenceClears = 0;
    // Null, like `request`, until OpenScreen() has run.
    GamePlayCommunication* comm = nullptr;
    GamePlayRequest* request = nullptr;
    ludo::ViewObject* alertObject = nullptr;
    ludo::ViewObject* loaderObject = nullptr;

    // Puts the launch record and the root's alert and loader in place but builds no screen, so a
    // test can still change any of them before OpenScreen(). A derived fixture that overrides this
    // has to call it first.
    void SetUp() override {
        root.Guid = "run-guid";
        root.authHeader = "Basic abc";
        root.gameInfo_responnse = MakeLaunch("table-1", "tpl-1");
        alertObject = &Root("Alert");
        alertObject->SetActive(false);
        loaderObject = &Root("Loader");
        root.alert_Obj = alertObject->GetHandle();
        root.Loader_Obj = loaderObject->GetHandle();
    }

    // The ids matter to the tests: "table-1", which SetUp() passes, is also the default table of
    // Message(), so default messages belong to the launched table. Other tables need an explicit
    // id.
    static std::shared_ptr<GameManager::GameInfo_Response> MakeLaunch(const std::string& tableId,
                                                                      const std::string& templateId) {
        auto launch = std::make_shared<GameManager::GameInfo_Response>();
        launch->authorization = std::make_shared<GameManager::Authorization>();
        launch->authorization->accessToken = "token-xyz";
        launch->clientId = "client-1";
        launch->tableId = tableId;
        launch->templateId = templateId;
        launch->playerId = "p-me";
        launch->secretKey = "secret";
        return launch;
    }

    // Builds and activates the screen object; `connect` completes the session's connect at once.
    // `realRest` leaves the REST client to the screen's own default.
    void OpenScreen(bool connect = false, bool realRest = false) {
        auto& object = Root("GamePlayCommunication");
        // Keeps the object inactive until the session, the doubles and the services below are all
        // assigned.
        object.SetActive(false);
        request = &object.AddComponent<GamePlayRequest>();
        comm = &object.AddComponent<GamePlayCommunication>();
        comm->session = session;
        comm->gamePlay = board;
        comm->playerJoining = screen;
        auto& services = comm->services;
        // The generic `action` parameter lets the lambda fit the service's callback type without
        // naming it.
        services.ShowMessage_WithOk = [this](const std::string& h, const std::string& t, auto action) {
            alerts.push_back({"ok", h, t, action});
        };
        services.ShowMessage = [this](const std::string& h, const std::string& t, auto action) {
            alerts.push_back({"ok+close", h, t, action});
        };
        services.ShowNotice = [this](std::shared_ptr<Model::MessageModel>) {
            return journal.Run("ShowNotice");
        };
        services.DestoryScreenShot = [this] { journal.calls.push_back("overlay cleared"); };
        services.StopAllSound = [this] { journal.calls.push_back("sound stopped"); };
        services.Spinner_sound = [this](bool on) {
            journal.calls.push_back(on ? "spinner on" : "spinner off");
        };
        services.ReferashPage = [this](ludo::Handle<ludo::ViewObject>) { ++lobbyReturns; };
        // With `realRest` the service is left untouched, and `gets` stays empty.
        if (!realRest) {
            services.MakeRequestGET = [this](const std::string& url, const std::string& auth, auto callback) {
                gets.push_back({url, auth, callback});
            };
        }
        services.Host = [] { return std::string("https://rest.example"); };
        services.ClearPreferences = [this] { ++preferenceClears; };
        object.SetActive(true);
        // One frame runs after activation, before the check for a pending connect below.
        Step();
        if (connect && session->pendingConnect) {
            // The callback is not cleared, so a test can run it again to act out a reconnect.
            session->pendingConnect();
        }
    }

    // Queues a text as the delivery thread does, compressed through the session's callback.
    void Deliver(const std::string& text) {
        // The text is really compressed, so the delivery passes through the screen's own
        // decompression, even when the text is not valid JSON.
        auto body = CompressAndDecomperassion::Compress(text);
        // A failed check leaves only this helper; the calling test goes on, though marked as
        // failed.
        ASSERT_TRUE(session->messageCallback);
        // The routing key stays the same even when the text names another table.
        session->messageCallback(body.bytes, "BroadCast_Public_table-1");
    }
    // Runs one drain period.
    void Drain() { StepFor(0.05); }

    // Chair(1, "p-b", 5) gives
    // {"index":1,"countScore":5,"playerStatus":"Active","playerModel":{"playerId":"p-b"}}. Strings
    // go in unescaped.
    static std::string Chair(int index, const std::string& playerId, int score = 0,
                             const std::string& status = "Active") {
        return R"({"index":)" + std::to_string(index) + R"(,"countScore":)" + std::to_string(score) +
               R"(,"playerStatus":")" + status + R"(","playerModel":{"playerId":")" + playerId + R"("}})";
    }
    // Only seat 1 can be varied; the other three stay at score 0 and "Active", so any difference a
    // test sees comes from that seat.
    static std::string FourChairs(int score1 = 0, const std::string& status1 = "Active") {
        return "[" + Chair(0, "p-a") + "," + Chair(1, "p-b", score1, status1) + "," + Chair(2, "p-c") + "," +
               Chair(3, "p-d") + "]";
    }
    // One message: `table` is the body of tableModel, `packet` more members of responsePacket.
    static std::string Message(const std::string& action, std::int64_t stamp, const std::string& table = "",
                               const std::string& packet = "",
                               const std::string& envelope = R"("success":true,"errorCode":0)",
                               const std::string& tableId = "table-1") {
        // Message("Ping", 5) gives
        // {"success":true,"errorCode":0,"timeStamp":5,"action":"Ping","responsePacket":{"tableId":"table-1","tableModel":{}}}.
        // The fragments are pasted in as they are; `packet` must not start with a comma, since one
        // is added when it is not empty.
        return R"({)" + envelope + R"(,"timeStamp":)" + std::to_string(stamp) + R"(,"action":")" + action +
               R"(","responsePacket":{"tableId":")" + tableId + R"(")" +
               (packet.empty() ? "" : "," + packet) + R"(,"tableModel":{)" + table + "}}}";
    }
};

}  // namespace protocol_test
