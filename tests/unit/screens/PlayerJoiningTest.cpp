/*
 * Runs the matchmaking screen on server messages and checks what the player sees, from joining a
 * pool to the hand-over to the board's start count-down. JSON text goes in through Receive, and
 * the dispatcher passes it on to the screen. Two kinds of time are at work: the pool's timer reads
 * `utcMs`, which tests set directly, while the hand-over delay passes as the loop steps. JoinPool
 * clears the launch record's table id, and tests that send table messages set it first.
 */
#include "screens/PlayerJoining.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "device/TzSoundManager.h"
#include "screens/StartCountDown.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The board's start count-down as the matchmaking screen sees it: it writes every call into `calls`.
class RecordingCountDown : public ludo::Behaviour, public StartCountDown {
  public:
    // Method and argument go into one string, so a single comparison covers the order, the values
    // and which of the two similarly named timer calls was made.
    std::vector<std::string> calls;
    void Show_CounterTimer(std::int32_t time) override {
        calls.push_back("Show_CounterTimer " + std::to_string(time));
    }
    void Show_CounterTimer_(std::int32_t time) override {
        calls.push_back("Show_CounterTimer_ " + std::to_string(time));
    }
    void StopCounting() override { calls.push_back("StopCounting"); }
    void SetShowEntryFireCrackers(bool show) override { calls.push_back(show ? "fire on" : "fire off"); }
};

// Milliseconds since the epoch. Both the default event time and the screen's clock start here, so
// the two agree until a test moves one of them.
constexpr std::int64_t kStartUtc = 1'700'000'000'000;

// The real matchmaking screen on a game screen, fed through the intake and the dispatcher.
class PlayerJoiningTest : public protocol_test::GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // Zeroed so that a test can see the pool's answer set it.
        root.MaxSeat = 0;
        joining = &PlayerJoining::Build(Root("Canvas").CreateChild("PlayerJoining"));
        // The screen asks this for the time, so assigning `utcMs` moves its clock without running
        // frames.
        joining->utcNow = [this] {
            return PlayerJoining::UtcClock::time_point{} + std::chrono::milliseconds(utcMs);
        };
        // The recorder hangs below the timer container, and the screen's calls reach it there; no
        // test hands it over.
        countDown = &joining->timerContainer_Obj->CreateChild("Spinner").AddComponent<RecordingCountDown>();
        OpenScreen();
        comm->playerJoining = joining->AsMatchmakingScreen();
        // Drops whatever setting up the screen has played, so that the journal starts with the
        // test's own clicks.
        sounds.Clear();
    }
    // Deliver only hands the message in and Drain lets it be worked off. A test that has to watch
    // single frames calls Deliver alone.
    void Receive(const std::string& text) {
        Deliver(text);
        Drain();
    }
    std::string Text(const ludo::Handle<ludo::TextLabel>& label) const { return label->text; }
    bool Shown(const ludo::Handle<ludo::ViewObject>& object) const { return object->ActiveSelf(); }
    bool Shown(const ludo::Handle<ludo::TextLabel>& label) const { return label->Object().ActiveSelf(); }
    // Listed by box, not by chair: box 0 is the player's own and box 3 is the opponent's in a game
    // for two.
    std::vector<bool> BoxesShown() const {
        std::vector<bool> out;
        for (const auto& box : joining->boxs) {
            out.push_back(Shown(box.Box_Obj));
        }
        return out;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& box : joining->boxs) {
            out.push_back(Text(box.Name_Text));
        }
        return out;
    }

    // A pool answer: the template as JSON members and the server's event time.
    void JoinPool(const std::string& pool, std::int64_t et = kStartUtc) {
        // A pool answer is for a player without a table, so an id left from an earlier step is
        // removed first.
        root.gameInfo_responnse->tableId.clear();
        Receive(R"({"success":true,"errorCode":0,"timeStamp":0,"et":)" + std::to_string(et) +
                R"(,"action":"JoinTemplatePool","responsePacket":{"template":{)" + pool + "}}}");
    }
    void PoolCount(int count) {
        Receive(R"({"success":true,"errorCode":0,"timeStamp":0,"action":"PoolCountUpdate","responsePacket":)"
                R"({"poolPlayerCount":)" +
                std::to_string(count) + "}}");
    }
    // A chair counts as empty when its status is "None" or its player id is empty, and the tests
    // use both forms.
    static std::string Seat(int index, const std::string& id, const std::string& status = "Active",
                            const std::string& playerName = "", const std::string& userName = "") {
        return R"({"index":)" + std::to_string(index) + R"(,"playerStatus":")" + status +
               R"(","playerModel":{"playerId":")" + id + R"(","playerName":")" + playerName +
               R"(","userName":")" + userName + R"(","avatar":""}})";
    }
    // Returns members without the outer braces, for Message to wrap. The bet of 10 and the fee of
    // 2 add up to the 12.00 shown in the boxes.
    static std::string Table(int seats, const std::string& chairs,
                             const std::string& status = "WaitingForPlayer") {
        return R"("tableStatus":")" + status + R"(","gamePoolPrize":36,"tableConfig":{"playerCount":)" +
               std::to_string(seats) + R"(,"betAmount":10,"feeAmount":2},"chairs":[)" + chairs + "]";
    }

    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    PlayerJoining* joining = nullptr;
    RecordingCountDown* countDown = nullptr;
    std::int64_t utcMs = kStartUtc;
};

TEST_F(PlayerJoiningTest, JoiningAPoolShowsTheBoxesOfItsSeatsWithTheOwnEntryAndTheCount) {
    struct Case {
        int seats;
        std::vector<bool> boxes;
    };
    // Two seats use the first and the last box, four seats use all of them.
    for (const Case& c : {Case{2, {true, false, false, true}}, Case{4, {true, true, true, true}}}) {
        SCOPED_TRACE(c.seats);
        // Hidden first, so that the pool's answer has to bring the screen up by itself.
        joining->Object().SetActive(false);
        JoinPool(R"("playerCount":)" + std::to_string(c.seats) + R"(,"betAmount":10,"feeAmount":1.5)");
        EXPECT_TRUE(joining->IsVisible());
        EXPECT_EQ(BoxesShown(), c.boxes);
        EXPECT_EQ(Text(joining->boxs[0].Name_Text), "You");
        // The entry is the bet plus the fee, 10 + 1.5, written with two decimals.
        EXPECT_EQ(Text(joining->boxs[0].BetAmount_Text), "\u20B911.50");
        EXPECT_TRUE(Shown(joining->boxs[0].DataHolder_Obj));
        EXPECT_FALSE(Shown(joining->boxs[0].Animation_Obj));
        EXPECT_FALSE(joining->boxs[0].isExit) << "the own box is filled again by the table";
        EXPECT_EQ(root.MaxSeat, c.seats);
        EXPECT_EQ(Text(joining->playerCount_Text), "0 / " + std::to_string(c.seats) + "\nPlayers joined");
    }
}

TEST_F(PlayerJoiningTest, ThePoolCountIsCappedAtTheSeatCountAndWaitsForTheSeatCount) {
    // A count that comes before the seat count has nothing to be shown against, so the label stays
    // empty.
    PoolCount(3);
    EXPECT_EQ(Text(joining->playerCount_Text), "") << "no seat count yet";
    JoinPool(R"("playerCount":4)");
    // The third count is larger than the table: 5 players for 4 seats still read "4 / 4".
    for (const auto& [count, text] : std::vector<std::pair<int, std::string>>{
             {3, "3 / 4\nPlayers joined"}, {4, "4 / 4\nPlayers joined"}, {5, "4 / 4\nPlayers joined"}}) {
        PoolCount(count);
        EXPECT_EQ(Text(joining->playerCount_Text), text);
        EXPECT_TRUE(Shown(joining->playerCount_Text));
    }
}

TEST_F(PlayerJoiningTest, ThePoolTimerShowsOnlyTheLastFiftySecondsAndStopsAtZero) {
    // The count-down starts from the kick time less the event time: 90,000 ms make the 90 s
    // checked below.
    const std::int64_t kick = kStartUtc + 90'000;
    JoinPool(R"("playerCount":2,"kickedTimeStamp":)" + std::to_string(kick));
    EXPECT_TRUE(joining->isTimeStart);
    EXPECT_EQ(joining->countdownTime, 90);
    EXPECT_TRUE(Shown(joining->message_Text));
    struct Moment {
        std::int64_t before;  // milliseconds before the kick
        bool shown;
        const char* text;
    };
    // Seconds are cut, not rounded: 51,000 ms is still 51 s and hidden, while 50,999 ms counts as
    // 50 s and shows. Four seconds after the kick the time is held at zero.
    const Moment moments[] = {{60'000, false, nullptr}, {51'000, false, nullptr}, {50'999, true, "00:50"},
                              {12'345, true, "00:12"},  {999, true, "00:00"},     {0, true, "00:00"},
                              {-4'000, true, "00:00"}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.before);
        utcMs = kick - m.before;
        // One frame is enough after a jump of many seconds, because the time left is worked out
        // from the clock and not added up from frames.
        Step();
        EXPECT_EQ(Shown(joining->timer_text), m.shown);
        if (m.text != nullptr) {
            EXPECT_EQ(Text(joining->timer_text), m.text);
        }
        EXPECT_GE(joining->countdownTime, 0);
    }
}

TEST_F(PlayerJoiningTest, AKickTimeAtOrBeforeTheEventTimeShowsZeroHidden) {
    // Equal to the event time, before it, so small that a plain subtraction of the event time
    // would leave the 64-bit range, and not sent at all.
    for (const std::string& kick :
         {std::to_string(kStartUtc), std::to_string(kStartUtc - 5'000),
          std::to_string(std::numeric_limits<std::int64_t>::min()), std::string()}) {
        SCOPED_TRACE(kick);
        // The empty string stands for the missing field: the member is left out instead of being
        // sent empty.
        JoinPool(R"("playerCount":2)" + (kick.empty() ? "" : R"(,"kickedTimeStamp":)" + kick));
        Steps(3);
        EXPECT_EQ(joining->countdownTime, 0);
        EXPECT_EQ(Text(joining->timer_text), "00:00");
        EXPECT_FALSE(Shown(joining->timer_text));
    }
}

TEST_F(PlayerJoiningTest, TheTimeIsWrittenInMinutesAndSeconds) {
    // 59.9 s is cut to 59, a negative time becomes zero, and minutes go on past 99 without turning
    // into hours, so 6000 s reads "100:00".
    const std::pair<float, const char*> cases[] = {{125, "02:05"}, {0, "00:00"},     {59.9f, "00:59"},
                                                   {60, "01:00"},  {6000, "100:00"}, {-3, "00:00"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(PlayerJoining::FormatTime(seconds), text) << seconds;
    }
}

TEST_F(PlayerJoiningTest, ATableWaitingForPlayersFillsTheBoxesInTheOrderOfTheRotatedSeats) {
    JoinPool(R"("playerCount":4,"kickedTimeStamp":)" + std::to_string(kStartUtc + 30'000));
    // The player sits in the third chair; after the rotation the seats run from his chair on.
    root.gameInfo_responnse->tableId = "table-1";
    // The chairs hold Asha, bunty, Me and Dev. Counted from the player's chair 2 they run 2, 3, 0,
    // 1, which gives You, Dev, Asha, bunty. The own name is replaced by "You", and bunty, who has
    // no player name, is shown by his user name.
    Receive(
        Message("TableDetail", 0,
                Table(4, Seat(0, "p-a", "Active", "Asha") + "," + Seat(1, "p-b", "Active", "", "bunty") +
                             "," + Seat(2, "p-me", "Active", "Me") + "," + Seat(3, "p-d", "Active", "Dev"))));
    EXPECT_EQ(BoxesShown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"You", "Dev", "Asha", "bunty"}));
    std::vector<int> indices;
    for (const auto& box : joining->boxs) {
        indices.push_back(box.Index);
        EXPECT_EQ(Text(box.BetAmount_Text), "\u20B912.00");
        // Set once a player from a table fills the box; the entry shown while still in the pool
        // leaves it false.
        EXPECT_TRUE(box.isExit);
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 0, 1}));
    EXPECT_TRUE(joining->isAllReady);
    EXPECT_EQ(joining->potPrize, "\u20B936");
    EXPECT_FALSE(joining->isTimeStart) << "a table is assigned: the pool's timer stops";
    EXPECT_FALSE(Shown(joining->timer_text));
}

TEST_F(PlayerJoiningTest, ATwoSeatTablePutsItsOpponentOppositeAndEmptyChairsStayEmpty) {
    struct Case {
        int seats;
        std::string chairs;
        std::vector<bool> boxes;
        std::vector<std::string> names;
    };
    // With two seats Bo takes box 3 although he sits in chair 2. With three, Al takes box 1
    // although the chair after the player's is empty, so empty chairs use up no box. The second
    // case finds the boxes as the first left them, so its empty box 3 also shows that Bo was
    // cleared.
    const std::vector<Case> cases = {
        {2,
         Seat(0, "p-me") + "," + Seat(1, "p-x", "None") + "," + Seat(2, "p-b", "Active", "Bo") + "," +
             Seat(3, ""),
         {true, false, false, true},
         {"You", "", "", "Bo"}},
        {3,
         Seat(0, "p-a", "Active", "Al") + "," + Seat(1, "p-me") + "," + Seat(2, "p-x", "None") + "," +
             Seat(3, "", "None"),
         {true, true, true, false},
         {"You", "Al", "", ""}},
    };
    root.gameInfo_responnse->tableId = "table-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seats);
        Receive(Message("TableDetail", 0, Table(c.seats, c.chairs)));
        EXPECT_EQ(BoxesShown(), c.boxes);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(PlayerJoiningTest, WaitingForGameHandsOverToTheStartCountDown) {
    struct Case {
        std::string table;
        double delay;
        std::vector<std::string> calls;
    };
    // A count of 20 goes to Show_CounterTimer as 20 - 14 = 6, and a count of 10 to
    // Show_CounterTimer_ as 10 - 2 = 8. A running table that arrives as a table detail hands over
    // after 0.1 s instead of 1.5 s, with 10 - 3 = 7.
    const std::vector<Case> cases = {
        {R"("customTimer":{"countDown":20},"showEntryFireCrackers":true)",
         1.5,
         {"StopCounting", "fire on", "Show_CounterTimer 6"}},
        {R"("customTimer":{"countDown":10})", 1.5, {"StopCounting", "fire off", "Show_CounterTimer_ 8"}},
        {R"("tableStatus":"GameRunning","customTimer":{"countDown":10})",
         0.1,
         {"StopCounting", "fire off", "Show_CounterTimer_ 7"}},
    };
    root.gameInfo_responnse->tableId = "table-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        joining->Object().SetActive(true);
        // Hidden so that the hand-over has to show it.
        joining->timerContainer_Obj->SetActive(false);
        // A start seen before would make a table detail only hide the screen.
        joining->isAllReady = false;
        countDown->calls.clear();
        const bool detail = c.table.find("GameRunning") != std::string::npos;
        // Frame by frame up to the one in which the dispatcher hands the start to the screen.
        Deliver(Message(detail ? "TableDetail" : "WaitingForGame", 0, c.table));
        // The first recorded call marks the frame in which the delay begins. Ten frames are the
        // limit, so a start that never arrives fails the checks below instead of looping on.
        for (int frame = 0; frame < 10 && countDown->calls.empty(); ++frame) {
            Step();
        }
        EXPECT_TRUE(joining->isAllReady);
        // Stops 0.02 s early, when only the stop and the fire crackers have been called; the 0.03
        // s that follow cross the moment of the hand-over.
        StepFor(c.delay - 0.02);
        EXPECT_TRUE(joining->IsVisible()) << "not before its time";
        EXPECT_EQ(countDown->calls.size(), 2u);
        StepFor(0.03);
        EXPECT_EQ(countDown->calls, c.calls);
        EXPECT_FALSE(joining->IsVisible());
        EXPECT_TRUE(Shown(joining->timerContainer_Obj));
    }
}

TEST_F(PlayerJoiningTest, AWaitingForGameWithoutItsTimerRecordCountsFromFifteenSeconds) {
    root.gameInfo_responnse->tableId = "table-1";
    Receive(Message("WaitingForGame", 0, R"("customTimer":{"countDown":20})"));
    // Only calls made after the timer record is gone should count.
    countDown->calls.clear();
    joining->SetVisible(true);
    // A message always brings a timer record; a state without one is made here.
    comm->gameData->responsePacket->tableModel->customTimer.reset();
    // Runs the dispatcher's answer again on the altered state, without a new message that would
    // bring the record back.
    comm->StartRoutine(comm->Response(comm->gameData, false));
    StepFor(1.52);
    // Fifteen seconds take the long form, 15 - 14 = 1. The choice of the call does not hang on the
    // fire crackers, which are off here.
    EXPECT_THAT(countDown->calls, ElementsAre("StopCounting", "fire off", "Show_CounterTimer 1"));
    EXPECT_EQ(joining->potPrize, "0");
}

TEST_F(PlayerJoiningTest, AHandOverIsCancelledWhenTheScreenIsHiddenOrShownAgain) {
    root.gameInfo_responnse->tableId = "table-1";
    Receive(Message("WaitingForGame", 0, R"("customTimer":{"countDown":20})"));
    StepFor(0.5);
    // Hiding 0.5 s into the 1.5 s delay drops the hand-over and showing again does not revive it,
    // so no timer call follows in the 2 s after.
    joining->SetVisible(false);
    joining->SetVisible(true);
    StepFor(2.0);
    EXPECT_THAT(countDown->calls, ElementsAre("StopCounting", "fire off"));
    EXPECT_FALSE(Shown(joining->timerContainer_Obj));
}

TEST_F(PlayerJoiningTest, BackLeavesThePoolWithTheClickAndTheVibration) {
    joining->BackBtn->Click();
    EXPECT_THAT(session->Actions(), ElementsAre("UnJoinTemplatePool"));
    EXPECT_EQ(session->Requests()[0]->templateId, "tpl-1");
    EXPECT_THAT(sounds.Journal(), Contains("play Click_Source"));
    EXPECT_EQ(sounds.Pulses().size(), 1u);

    session->sent.clear();
    // Without a template id there is no pool to leave, so nothing is sent and the click leads
    // straight to the lobby.
    root.gameInfo_responnse->templateId.clear();
    joining->BackBtn->Click();
    EXPECT_THAT(session->sent, IsEmpty()) << "without a pool the player is taken back to the lobby";
    EXPECT_EQ(lobbyReturns, 1);
}

TEST_F(PlayerJoiningTest, ATableShownAfterTheLaunchRecordIsGoneHasNoOwnBox) {
    comm->gameData = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::Response>(Message(
        "TableDetail", 0, Table(2, Seat(0, "p-me", "Active", "Me") + "," + Seat(1, "p-b", "Active", "Bo"))));
    // With the record gone there is no own player id to compare the chairs with.
    root.gameInfo_responnse.reset();
    // ShowData is started directly as a routine, past the dispatcher, and the next step lets it
    // run.
    joining->StartRoutine(joining->ShowData(comm->gameData));
    Step();
    // Nobody can be told apart as the player: the first one seen takes the opponent's box.
    EXPECT_EQ(Names(), (std::vector<std::string>{"", "", "", "Me"}));
    // The own box stays unfilled, and Bo gets no box because a table for two has only one for an
    // opponent.
    EXPECT_FALSE(joining->boxs[0].isExit);
    EXPECT_THAT(session->sent, IsEmpty());
}

// The screen's own broker session is closed first; the reload follows when the close has completed.
TEST_F(PlayerJoiningTest, RefreshClosesTheScreensSessionThenReloadsTheGameScene) {
    bool rebuilt = false;
    // The builder only notes that it ran, so `rebuilt` tells exactly when the scene is loaded
    // again.
    loop.Scenes().Register("GamePlayScene", 2, [&rebuilt](ludo::Scene&) { rebuilt = true; });
    joining->ReferashBtn->Click();
    Step();
    EXPECT_EQ(session->closes, 1);
    EXPECT_FALSE(rebuilt);
    ASSERT_TRUE(session->pendingClose);
    // The test plays the broker's completion itself. Until then the close has been asked for once
    // and the scene must not have been rebuilt.
    session->pendingClose();
    Step();
    EXPECT_TRUE(rebuilt);
}

}  // namespace
