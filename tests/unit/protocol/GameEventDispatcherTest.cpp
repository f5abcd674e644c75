/*
 * Delivers game messages to an open screen and checks what the dispatcher does with them: which
 * handlers run and in what order, which flags change, and when an alert, a subscription or a
 * disconnect follows. The fixture's journal, alerts, session and root record the effects and keep
 * their contents between messages. Tests that run tables of cases therefore put back what they are
 * about to check before each message. Messages normally go through Receive; Dispatch skips
 * delivery and starts on the state already held by comm.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/unit/protocol/GameScreenFixture.h"

namespace protocol_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

class DispatchTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
        journal.calls.clear();
    }
    // Drain lets the routine started by the message run on; a handler given a duration in the
    // journal is still waiting afterwards and needs StepFor.
    void Receive(const std::string& text) {
        Deliver(text);
        Drain();
    }
    // Starts the dispatcher on the state as it is, for states no message can produce.
    void Dispatch() { comm->StartRoutine(comm->Response(comm->gameData, false)); }
    // All three signs of a disconnect must hold. The count has to be exactly one, so a second
    // return to the lobby fails it, and a test that disconnects repeatedly must zero lobbyReturns
    // in between.
    bool Disconnected() const { return !root.gameInfo_responnse && root.isBack && lobbyReturns == 1; }
    int Sent(const std::string& action) const {
        int n = 0;
        for (const auto& a : session->Actions()) {
            n += a == action ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DispatchTest, FailuresAreShownAndLeadToTheirExit) {
    struct Case {
        std::string name;
        std::string message;    // a whole message text
        std::string alertKind;  // empty: no alert
        std::string alertText;
        bool answer;
        bool disconnects;
        bool clearsPreferences;
    };
    const std::string leave = Message("LeaveTable", 0, "", "", R"("success":false,"errorCode":5)");
    // The LeaveTable row for table-9 must not disconnect, unlike the one for the launch table.
    // Answering "Table is full" with false keeps the player in, while "Invalid table selection."
    // disconnects even when the answer is false.
    const std::vector<Case> cases = {
        {"left table", leave, "", "", true, true, false},
        {"left another table", Message("LeaveTable", 0, "", "", R"("success":false)", "table-9"), "", "",
         true, false, false},
        {"error code 2", Message("DiceTurn", 0, "", "", R"("success":true,"errorCode":2,"message":"Closed")"),
         "ok", "Closed", true, true, false},
        {"unauthorised", Message("DiceTurn", 0, "", "", R"("success":false,"message":"Unauthorised Access")"),
         "ok", "Unauthorised Access", true, true, true},
        {"invalid table, closed",
         Message("X", 0, "", "", R"("success":false,"message":"Invalid table selection.")"), "ok",
         "Invalid table selection.", false, true, false},
        {"other failure", Message("X", 0, "", "", R"("success":false,"message":"Table is full")"), "ok",
         "Table is full", true, true, false},
        {"other failure, closed", Message("X", 0, "", "", R"("success":false,"message":"Table is full")"),
         "ok", "Table is full", false, false, false},
        {"unauthorised action",
         Message("Unauthorised Access", 0, "", "",
                 R"("success":true,"errorCode":0,"message":"Log in again")"),
         "ok+close", "Log in again", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A disconnect in the previous row cleared the launch info and set isBack, so both are
        // restored; otherwise this message would arrive on a screen that has already left.
        root.gameInfo_responnse = MakeLaunch("table-1", "tpl-1");
        root.isBack = false;
        alertObject->SetActive(false);
        alerts.clear();
        lobbyReturns = preferenceClears = 0;
        Receive(c.message);
        if (c.alertKind.empty()) {
            EXPECT_THAT(alerts, IsEmpty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].kind, c.alertKind);
            EXPECT_EQ(alerts[0].header, "ALERT!");
            EXPECT_EQ(alerts[0].text, c.alertText);
            EXPECT_TRUE(alertObject->ActiveSelf());
            EXPECT_EQ(lobbyReturns, 0) << "nothing happens before the answer";
            alerts[0].action(c.answer);
        }
        EXPECT_EQ(Disconnected(), c.disconnects);
        EXPECT_EQ(preferenceClears, c.clearsPreferences ? 1 : 0);
    }
}

TEST_F(DispatchTest, AlreadyOnTheTableHidesTheAlertInsteadOfShowingOne) {
    alertObject->SetActive(true);
    Receive(Message("X", 0, "", "", R"("success":false,"message":"You are already on this table.")"));
    EXPECT_THAT(alerts, IsEmpty());
    EXPECT_FALSE(alertObject->ActiveSelf());
    EXPECT_FALSE(Disconnected());
}

TEST_F(DispatchTest, SuccessfulMessagesForTheLaunchTableResetTheSilenceWatchdog) {
    // A message whose merge takes the table's timer over.
    Receive(Message("WaitingForPlayer", 0, R"("customTimer":{"counter":10})", "",
                    R"("success":true,"errorCode":0)", "table-9"));
    EXPECT_FALSE(request->isTime) << "another table";
    EXPECT_THAT(journal.calls, IsEmpty());

    // The same message for the launch table arms the watchdog: a counter of 10 gives 30 seconds.
    Receive(Message("WaitingForPlayer", 0, R"("customTimer":{"counter":10})"));
    EXPECT_TRUE(request->isTime);
    EXPECT_NEAR(request->timeLeft, 30, 0.05) << "less the frames after the message";

    // Without a timer the deadline falls back to 60 seconds. The comparison is exact because
    // Dispatch runs no frames after setting it.
    comm->gameData->responsePacket->tableModel->customTimer.reset();
    Dispatch();
    EXPECT_EQ(request->timeLeft, 60);
}

TEST_F(DispatchTest, OnlyTheExactTieTitleAsksForTheTableDetailAfterTheNoticeAndTheKnockOut) {
    // Each of the two handlers takes half a second, so the request is due after about 1.0 s: at
    // 0.8 s none is expected, at 1.2 s one.
    journal.durations = {{"ShowNotice", 0.5}, {"KnowOut", 0.5}};
    struct Case {
        std::string title;
        int tableDetails;
    };
    // The match needs the curly apostrophe U+2019 and the capital I; the straight apostrophe and
    // the lower-case variant run the same handlers but ask for nothing.
    for (const auto& c : {Case{"It\u2019s a tie!", 1}, Case{"It's a tie!", 0}, Case{"it\u2019s a tie!", 0}}) {
        session->sent.clear();
        journal.calls.clear();
        Receive(Message("InfoMessage", 0, "", R"("messageModel":{"messageTitle":")" + c.title + R"("})"));
        StepFor(0.8);
        EXPECT_EQ(Sent("TableDetail"), 0) << c.title;
        StepFor(0.4);
        EXPECT_EQ(Sent("TableDetail"), c.tableDetails) << c.title;
        EXPECT_THAT(journal.calls, ElementsAre("ShowNotice", "ShowNotice end", "KnowOut", "KnowOut end"));
    }
}

TEST_F(DispatchTest, ATableThatFinishedAGameIsLeftAndTheEventIsStillHandled) {
    // Only a table detail or an action without its own merge brings the count into the state.
    comm->gameData->responsePacket->tableModel->playedGameCount = 1;
    Receive(Message("DiceTurn", 0));
    EXPECT_TRUE(Disconnected());
    EXPECT_THAT(journal.calls, Contains("DiceTurnCallback"));
}

TEST_F(DispatchTest, TableEventsRunTheirHandlersAndSetTheFlags) {
    using Flag = std::optional<bool>;  // empty: left as it was
    struct Case {
        std::string action;
        std::string table;
        std::vector<std::string> calls;
        Flag isBackBtn;
        Flag gameisStart;
        Flag screenVisible;
        Flag isSeatTaken;
    };
    // Calls are compared as a whole list, so both an extra call and a changed order fail. Values
    // from the message appear in the entry: countDown 9 and a prize of 12.5 give "GameStartEvent 9
    // 12.5".
    const std::vector<Case> cases = {
        {"GameStart",
         "",
         {"overlay cleared", "GameStartCallback", "WaitingForGameCallback", "ShowPoolPrize"},
         false,
         true,
         {},
         {}},
        {"DiceRolled", "", {"overlay cleared", "DiceRolledCallback"}, true, true, false, {}},
        {"TokenPlayed", "", {"overlay cleared", "TokenPlayedCallback"}, true, true, false, {}},
        {"WaitingForPlayer", "", {"overlay cleared", "WaitingForGameCallback"}, false, {}, {}, {}},
        {"WaitingForGame",
         R"("customTimer":{"countDown":9},"gamePoolPrize":12.5)",
         {"overlay cleared", "GameStartEvent 9 12.5", "result hidden", "WaitingForGameCallback"},
         false,
         {},
         true,
         {}},
        {"TakeSeat", "", {"overlay cleared", "TakeSeatCallback"}, {}, false, true, {}},
        {"SeatTaken", "", {"overlay cleared", "ShowData", "SeatTakenCallback"}, {}, false, {}, {}},
        {"LeaveSeat", "", {}, {}, {}, {}, false},
        {"SeatLeaved",
         R"("tableStatus":"WaitingForPlayer")",
         {"SeatLeavedCallback", "ShowData"},
         {},
         {},
         {},
         {}},
        {"Result", "", {"overlay cleared", "sound stopped", "ResultCallback"}, true, false, false, false},
    };
    // A flag with an expected value starts at its opposite, so only a handler that writes it can
    // pass: for GameStart, isBackBtn starts true and must end false. A flag with an empty
    // expectation starts true and must still be true.
    const auto prepare = [](bool& flag, const Flag& expected) { flag = expected ? !*expected : true; };
    const auto check = [](bool flag, const Flag& expected) { return flag == expected.value_or(true); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        journal.calls.clear();
        prepare(comm->isBackBtn, c.isBackBtn);
        prepare(root.gameisStart, c.gameisStart);
        prepare(screen->visible, c.screenVisible);
        prepare(root.isSeatTaken, c.isSeatTaken);
        Receive(Message(c.action, 0, c.table));
        EXPECT_EQ(journal.calls, c.calls);
        EXPECT_TRUE(check(comm->isBackBtn, c.isBackBtn));
        EXPECT_TRUE(check(root.gameisStart, c.gameisStart));
        EXPECT_TRUE(check(screen->visible, c.screenVisible));
        EXPECT_TRUE(check(root.isSeatTaken, c.isSeatTaken));
    }
}

TEST_F(DispatchTest, AHandlerThatRunsAndWaitsHoldsBackTheNextStepOfItsMessage) {
    // A handler with a duration suspends the routine and journals an extra "end" entry when it
    // finishes. One second here keeps WaitingForGameCallback and ShowPoolPrize back until
    // GameStartCallback is done.
    journal.durations = {{"GameStartCallback", 1.0}};
    Receive(Message("GameStart", 0));
    EXPECT_THAT(journal.calls, ElementsAre("overlay cleared", "GameStartCallback"));
    StepFor(1.0);
    EXPECT_THAT(journal.calls, ElementsAre("overlay cleared", "GameStartCallback", "GameStartCallback end",
                                           "WaitingForGameCallback", "ShowPoolPrize"));
}

TEST_F(DispatchTest, AWaitingForGameWithoutItsTimerStartsWithFifteenSecondsAndNoPrize) {
    Receive(Message("WaitingForGame", 0, R"("gamePoolPrize":100,"showEntryFireCrackers":true)"));
    EXPECT_THAT(journal.calls, Contains("GameStartEvent 0 100 fire"));
    journal.calls.clear();
    // With the timer object gone the event gets 15 seconds and a prize of 0, although the message
    // above carried 100; the fire flag is still taken from the state.
    comm->gameData->responsePacket->tableModel->customTimer.reset();
    Dispatch();
    EXPECT_THAT(journal.calls, ElementsAre("overlay cleared", "GameStartEvent 15 0 fire", "result hidden",
                                           "WaitingForGameCallback"));
}

TEST_F(DispatchTest, TheTableDetailRebuildsTheScreenByTheTableStatus) {
    struct Case {
        std::string status;
        bool allReady;
        std::vector<std::string> calls;
        bool screenVisible;
        bool gameisStart;
    };
    const std::vector<Case> cases = {
        {"None", false, {"ShowData", "TableDetailCallback"}, true, false},
        {"WaitingForPlayer", false, {"overlay cleared", "ShowData", "WaitingForGameCallback"}, true, false},
        {"GameRunning",
         false,
         {"overlay cleared", "GameStartCallback", "GameStartEvent_ 7 50", "result hidden",
          "WaitingForGameCallback"},
         true,
         true},
        {"WaitingForGame",
         true,
         {"overlay cleared", "GameStartCallback", "result hidden", "WaitingForGameCallback"},
         false,
         true},
        {"Turn", false, {"overlay cleared", "ShowDetailTurn"}, false, true},
        {"Result", false, {"overlay cleared", "sound stopped", "ResultCallback"}, false, false},
        {"Paused", false, {"ControlPlayer"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        journal.calls.clear();
        screen->visible = false;
        screen->allReady = c.allReady;
        root.gameisStart = false;
        // Forgetting the earlier subscription and its key makes the single subscription below
        // belong to this row.
        session->subscriptions.clear();
        session->boundTableKey.clear();
        Receive(Message("TableDetail", 0,
                        R"("tableStatus":")" + c.status +
                            R"(","gameSessionId":"S-2","customTimer":{"countDown":7},"gamePoolPrize":50)"));
        EXPECT_EQ(journal.calls, c.calls);
        EXPECT_EQ(screen->visible, c.screenVisible);
        EXPECT_EQ(root.gameisStart, c.gameisStart);
        EXPECT_EQ(session->subscriptions.size(), 1u) << "the table key is made sure of every time";
        // sessionId is not reset between rows, so their order matters: Turn sets S-2, the Result
        // row after it must find it emptied again, and Paused sets it once more.
        EXPECT_EQ(root.sessionId, c.status == "Turn" || c.status == "Paused" ? "S-2" : "");
    }
    EXPECT_EQ(board->actionsSeen.back(), "TableDetail");
}

TEST_F(DispatchTest, AResultTableDetailIsShownAsAResult) {
    // The action held in gameData is rewritten from TableDetail to Result before the board sees
    // it, so the board handles one result and no table detail.
    Receive(Message("TableDetail", 0, R"("tableStatus":"Result")"));
    EXPECT_THAT(board->actionsSeen, ElementsAre("Result"));
    EXPECT_EQ(comm->gameData->action, "Result");
}

TEST_F(DispatchTest, PoolMessagesShowTheMatchmakingScreenAndATableAssignmentSubscribesIt) {
    // An empty table id puts the player in the pool, waiting for a table.
    root.gameInfo_responnse->tableId.clear();
    Receive(Message("JoinTemplatePool", 0, "", R"("template":{"playerCount":4})",
                    R"("success":true,"errorCode":0)", ""));
    EXPECT_TRUE(screen->visible);
    EXPECT_EQ(root.template_->playerCount, 4);
    EXPECT_THAT(journal.calls, ElementsAre("ShowTemplateData"));

    Receive(Message("GetTableDetails", 0, "", "", R"("success":true,"errorCode":0)", "table-7"));
    EXPECT_EQ(root.gameInfo_responnse->tableId, "table-7");
    ASSERT_EQ(session->subscriptions.size(), 1u);
    EXPECT_EQ(session->subscriptions[0].tableKey, "table-7");

    // Only the message for the launch template may disconnect this player; tpl-other leaves him
    // where he is.
    Receive(Message("UnJoinTemplatePool", 0, "", R"("templateId":"tpl-other")"));
    EXPECT_FALSE(Disconnected());
    Receive(Message("UnJoinTemplatePool", 0, "", R"("templateId":"tpl-1")"));
    EXPECT_TRUE(Disconnected());
    EXPECT_THAT(alerts, IsEmpty());
}

TEST_F(DispatchTest, IgnoredMessagesChangeNothingOnScreen) {
    for (const std::string action : {"RollDice", "WalletDetail", "SendMessage", "MessageReceived"}) {
        Receive(Message(action, 0));
    }
    // DiceRolled with error code 0 runs its callback, so here the code alone stops it: success is
    // true, but 7 and a missing code are both ignored.
    Receive(Message("DiceRolled", 0, "", "", R"("success":true,"errorCode":7)"));
    Receive(Message("DiceRolled", 0, "", "", R"("success":true)"));  // no error code at all
    EXPECT_THAT(journal.calls, IsEmpty());
    EXPECT_THAT(alerts, IsEmpty());
}

TEST_F(DispatchTest, TheTurnPollHidesTheStartScreensOnceATurnIsOn) {
    auto& countDown = Root("CountDown");
    comm->countDown_Obj = countDown.GetHandle();
    screen->visible = true;
    StepFor(3.2);
    EXPECT_TRUE(screen->visible) << "no turn yet";
    // The status is written straight into the state, so no message can hide the screens and only
    // the poll can notice it.
    comm->gameData->responsePacket->tableModel->tableStatus = "Turn";
    StepFor(1.0);
    EXPECT_FALSE(screen->visible);
    EXPECT_FALSE(countDown.ActiveSelf());
    // The poll runs once a second: one pass in the first second after the change, and two more in
    // the next two seconds give the count of 3.
    EXPECT_THAT(journal.calls, ElementsAre("spinner off"));
    StepFor(2.0);
    EXPECT_EQ(journal.Count("spinner off"), 3);
}

}  // namespace
}  // namespace protocol_test
