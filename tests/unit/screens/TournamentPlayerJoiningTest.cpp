/*
 * Feeds tournament records to the bracket screen and checks what its slots, texts, timer and
 * buttons show. JSON helpers build players, tables and stages; Open passes a record to
 * TournamentScreens together with the view to show, which fills the lobby panel. The first stage's
 * two tables go to chairs_01 and chairs_02, the final's to chairs_1. The number of stages becomes
 * the dispatcher's round, and the final table's status picks the heading and notice.
 */
#include "screens/TournamentPlayerJoining.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/TournamentScreens.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Cell = TournamentPlayerJoiningCell;

// Names default to empty, which lets a test check the fallback from player name to user name. The
// values are not escaped.
std::string Player(const std::string& id, const std::string& status, const std::string& name = "",
                   const std::string& user = "") {
    return R"({"playerId":")" + id + R"(","playerStatus":")" + status + R"(","playerName":")" + name +
           R"(","userName":")" + user + R"(","avatar":""})";
}
std::string Table(const std::string& id, const std::string& status, const std::string& players) {
    return R"({"tableId":")" + id + R"(","tableStatus":")" + status + R"(","tablePlayers":[)" + players +
           "]}";
}
// A tournament record in the form of a game message, with the stages given.
std::string Record(const std::vector<std::string>& stages) {
    std::string rounds;
    for (const auto& stage : stages) {
        rounds += (rounds.empty() ? "" : ",") + (R"({"roundTables":[)" + stage + "]}");
    }
    return R"({"action":"TournamentDetail","responsePacket":{"tournamentDetail":{"tournamentId":"T-1","rounds":[)" +
           rounds + "]}}}";
}
// One stage with two tables and a different status for each of the four players. The player
// himself is named "Mira" so that a test can see "You" replace it, and "carl" has a user name
// alone.
const std::string kMatchOne =
    Table("t-1", "Result", Player("p-me", "Qualified", "Mira") + "," + Player("p-b", "KnockOut", "Bo")) +
    "," +
    Table("t-2", "GameRunning", Player("p-c", "Playing", "", "carl") + "," + Player("p-d", "Waiting", "Dee"));
// A second stage's table. The opponent's status "Unknown" is not one the slots handle, so his name
// is set while his parts stay hidden.
std::string Final(const std::string& status) {
    return Table("t-final", status, Player("p-me", "Waiting") + "," + Player("p-x", "Unknown", "Xi"));
}

class TournamentTest : public protocol_test::GameScreenTest {
  protected:
    // The player id must be set before a record is opened, because the own slot is found by it.
    // The bet of 25 is what the money text shows.
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
        root.tempLoginResponse->playerId = "p-me";
        root.template_->betAmount = 25;
        lobby = &TournamentPlayerJoining::Build(Root("Canvas").CreateChild("TournamentPlayerJoining"));
        // Replaces the panel's clock with one that stands at utcMs, so the countdown does not
        // depend on when the test runs. The lambda reads the member at each call.
        lobby->utcNow = [this] {
            return PlayerJoining::UtcClock::time_point{} + std::chrono::milliseconds(utcMs);
        };
        screens.lobby = ludo::MakeHandle(lobby);
        Step();
        sounds.Clear();
    }
    // The assertion is fatal for this helper alone: after a refused record the calling test goes
    // on with its own checks.
    void Open(const std::string& text, TournamentScreens::View view = TournamentScreens::View::Lobby) {
        std::string error;
        ASSERT_TRUE(screens.Open(text, view, error)) << error;
    }
    // A handle that holds nothing counts as hidden, so a false result does not prove that the
    // object exists.
    static bool Shown(const ludo::Handle<ludo::ViewObject>& object) { return object && object->ActiveSelf(); }
    static std::string Name(const ludo::Handle<Cell>& cell) { return cell->name_Text->text; }
    std::string Heading() const { return lobby->round_01_Objs[0]->GetComponent<ludo::TextLabel>()->text; }
    std::string Notice() const { return lobby->round_01_Objs[1]->GetComponent<ludo::TextLabel>()->text; }
    // The view from before the stages must be hidden as well; showing both at once is not the
    // stage view.
    bool StageView() const {
        return !Shown(lobby->round_00_Objs[0]) && Shown(lobby->round_01_Objs[0]) &&
               Shown(lobby->round_01_Objs[1]);
    }

    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    TournamentPlayerJoining* lobby = nullptr;
    TournamentScreens screens;
    // Equal to the "et" of the template message used below, so local and server time agree.
    std::int64_t utcMs = 1'700'000'000'000;
};

TEST_F(TournamentTest, EachStatusOfABracketPlayerShowsItsParts) {
    struct Case {
        std::string status;
        bool preview, main, searching, blocked, money, qualified, eliminated;
    };
    const Case cases[] = {
        {"Waiting", false, true, false, false, true, false, false},
        {"Playing", true, true, false, false, false, false, false},
        {"Qualified", false, true, false, false, false, true, false},
        {"KnockOut", false, true, false, true, false, false, true},
    };
    // One cell is reused for all four statuses, so each case also proves that the parts of the one
    // before were switched off.
    Cell& cell = *lobby->chairs_01[0];
    Cell& top = *lobby->chairs_1[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto player = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::TablePlayer>(
            Player("p-z", c.status, "Zed"));
        cell.ShowData(player, "t-9");
        EXPECT_EQ(cell.tableId, "t-9");
        EXPECT_EQ(cell.name_Text->text, "Zed");
        EXPECT_EQ(cell.preview_Btn->Object().ActiveSelf(), c.preview);
        EXPECT_EQ(Shown(cell.main_Obj), c.main);
        EXPECT_EQ(Shown(cell.searching_Obj), c.searching);
        EXPECT_EQ(Shown(cell.blocked_Obj), c.blocked);
        EXPECT_EQ(cell.money_Text->Object().ActiveSelf(), c.money);
        EXPECT_EQ(Shown(cell.qualified_Obj), c.qualified);
        EXPECT_EQ(Shown(cell.eliminated_Obj), c.eliminated);
    }
    // The text comes from the "Waiting" case at the start of the loop; the later cases hide it
    // without being expected to change it.
    EXPECT_EQ(cell.money_Text->text, "\u20B925.00") << "the bet alone, without the fee";
    // "Qualified" also writes to the final's first slot, and there the player is shown as "You"
    // although the record calls him "Zed".
    EXPECT_EQ(top.name_Text->text, "You") << "the qualified player moved up through the own-slot display";
    EXPECT_TRUE(Shown(top.main_Obj));

    // Any other status hides the slot's parts but leaves the marks as they were.
    cell.ShowData(
        TzCommon::Functions::ToObj_FromJson<RequestResponseModel::TablePlayer>(Player("p-z", "Gone")), "t-9");
    EXPECT_FALSE(Shown(cell.main_Obj));
    EXPECT_FALSE(Shown(cell.blocked_Obj));
    EXPECT_TRUE(Shown(cell.eliminated_Obj));
}

// With no stages the first slot is given to the player himself, the other three show that they are
// searching, and the round stays 0.
TEST_F(TournamentTest, ADetailWithoutStagesShowsOnlyTheOwnSlotBeforeTheStages) {
    Open(Record({}));
    EXPECT_EQ(Name(lobby->chairs_01[0]), "You");
    EXPECT_TRUE(Shown(lobby->chairs_01[0]->main_Obj));
    for (const auto& cell : {lobby->chairs_01[1], lobby->chairs_02[0], lobby->chairs_02[1]}) {
        EXPECT_TRUE(Shown(cell->searching_Obj));
        EXPECT_FALSE(Shown(cell->main_Obj));
    }
    EXPECT_TRUE(Shown(lobby->round_00_Objs[0]));
    EXPECT_FALSE(Shown(lobby->round_01_Objs[0]));
    EXPECT_EQ(comm->round, 0);
}

TEST_F(TournamentTest, OneStageFillsMatchOneSwitchesToTheStageViewAndStopsTheTimer) {
    // The kick time lies 30,000 ms after "et", which gives the countdown of 30 seconds checked
    // below. Five players for four seats are shown as they are.
    lobby->StartRoutine(lobby->ShowTemplateData(*TzCommon::Functions::ToObj_FromJson<
                                                RequestResponseModel::Response>(
        R"({"et":1700000000000,"responsePacket":{"poolPlayerCount":5,"template":{"kickedTimeStamp":1700000030000}}})")));
    EXPECT_TRUE(lobby->isTimeStart);
    EXPECT_EQ(lobby->countdownTime, 30);
    EXPECT_EQ(lobby->playerCount_Text->text, "  5 / 4") << "no cap here";
    EXPECT_EQ(root.MaxSeat, 4);
    Step();
    EXPECT_TRUE(lobby->timer_text->Object().ActiveSelf()) << "less than 51 s left";

    // Opening a stage has to end the running countdown, which is why the timer was started first.
    Open(Record({kMatchOne}));
    EXPECT_EQ(Name(lobby->chairs_01[0]), "You") << "the player's own id, whatever his names";
    EXPECT_EQ(Name(lobby->chairs_01[1]), "Bo");
    EXPECT_EQ(Name(lobby->chairs_02[0]), "carl");
    EXPECT_EQ(Name(lobby->chairs_02[1]), "Dee");
    EXPECT_EQ(lobby->chairs_02[0]->tableId, "t-2");
    EXPECT_TRUE(Shown(lobby->chairs_1[1]->searching_Obj)) << "the final slots wait";
    EXPECT_TRUE(StageView());
    EXPECT_FALSE(lobby->isTimeStart);
    EXPECT_FALSE(lobby->timer_text->Object().ActiveSelf());
    EXPECT_EQ(comm->round, 1);
    // The emptied template id matters for the back button: without one it returns to the lobby
    // instead of leaving a template pool.
    EXPECT_TRUE(root.gameInfo_responnse->templateId.empty());
}

TEST_F(TournamentTest, TheFinalTablesStatusSetsTheTexts) {
    const std::string notice = "Do not quit now or you will lose your entry fee.";
    struct Case {
        std::string status;
        std::string heading;
        std::string notice;
    };
    const Case cases[] = {
        {"WaitingForGame", "Redirecting..\n<size=22>to your final game</size>", notice},
        {"WaitingForPlayer", "Redirecting..\n<size=22>to your final game</size>", notice},
        {"Turn", "Final Game", notice},
        {"GameRunning", "Final Game", notice},
        {"Result", "Final Game", notice},
        {"None", "Waiting...\r\n<size=22>Your opponent\u2019s match\r\nis in progress.</size>",
         "About <#FCE369>Some mins</color> left\n" + notice},
    };
    // The same panel takes the six records in turn, so every status has to set both texts again.
    // The first two announce the redirect, the next three the final itself, and "None" the wait
    // for the opponent's match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Open(Record({kMatchOne, Final(c.status)}));
        EXPECT_EQ(Heading(), c.heading);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_TRUE(StageView());
    }
    EXPECT_EQ(comm->round, 2);
    EXPECT_EQ(Name(lobby->chairs_1[0]), "You");
    EXPECT_EQ(Name(lobby->chairs_1[1]), "Xi");
    EXPECT_FALSE(Shown(lobby->chairs_1[1]->main_Obj)) << "an unknown status hides the slot's player";
}

// A record may hold fewer tables or players than the bracket has slots. Here the first slot goes
// to "Al", as the player is not in the record, and the slots without data go on searching instead
// of failing.
TEST_F(TournamentTest, ABracketOfAnotherShapeIsShownAsFarAsItGoes) {
    Open(Record({Table("t-1", "Result", Player("p-a", "Waiting", "Al"))}));
    EXPECT_EQ(Name(lobby->chairs_01[0]), "Al");
    EXPECT_TRUE(Shown(lobby->chairs_01[1]->searching_Obj));
    Open(Record(
        {Table("t-1", "Result", Player("p-a", "Waiting", "Al") + "," + Player("p-b", "Waiting", "Bo"))}));
    EXPECT_EQ(Name(lobby->chairs_01[1]), "Bo");
    EXPECT_TRUE(Shown(lobby->chairs_02[0]->searching_Obj));
}

TEST_F(TournamentTest, TheCountDownPanelShowsThreeToZeroThenHidesTheScreen) {
    Open(Record({kMatchOne, Final("WaitingForGame")}), TournamentScreens::View::Round);
    // Just short of two seconds the waiting part must still be up. The samples then fall at about
    // 2.95, 3.95, 4.95 and 5.95 seconds, clear of the moments when the number changes.
    StepFor(1.95);
    EXPECT_FALSE(Shown(lobby->countDown_Obj));
    EXPECT_TRUE(Shown(lobby->waiting_Obj));
    std::vector<std::string> numbers;
    std::vector<float> fills;
    for (int second = 0; second < 4; ++second) {
        StepFor(1.0);
        EXPECT_TRUE(Shown(lobby->countDown_Obj));
        EXPECT_FALSE(Shown(lobby->waiting_Obj));
        numbers.push_back(lobby->slider_Text->text);
        fills.push_back(lobby->slider_Img->fillAmount);
    }
    EXPECT_THAT(numbers, ElementsAre("3", "2", "1", "0"));
    // Compared exactly: the fill is the number shown divided by three, so 2 gives 2.0f / 3.0f.
    EXPECT_THAT(fills, ElementsAre(1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f));
    int slaps = 0;
    for (const auto& line : sounds.Journal()) {
        slaps += line == "play Slap_Source" ? 1 : 0;
    }
    // One slap for each number, zero included.
    EXPECT_EQ(slaps, 4);
    StepFor(1.0 + 0.75);
    EXPECT_FALSE(lobby->Object().ActiveSelf());
    // The parts are put back as the screen hides, so the next opening starts with the waiting part
    // again.
    EXPECT_TRUE(Shown(lobby->waiting_Obj));
    EXPECT_FALSE(Shown(lobby->countDown_Obj));
}

// Both final slots get a preview button and the final's table id, although neither player has the
// status "Playing". A click makes that table the current one in the launch record and the session,
// and subscribes as a preview.
TEST_F(TournamentTest, TheStartArmsTheFinalsPreviewWhichWatchesThatTable) {
    Open(Record({kMatchOne, Final("GameRunning")}), TournamentScreens::View::Start);
    for (const auto& cell : lobby->chairs_1) {
        EXPECT_TRUE(cell->preview_Btn->Object().ActiveSelf());
        EXPECT_EQ(cell->tableId, "t-final");
    }
    sounds.Clear();
    lobby->chairs_1[1]->preview_Btn->Click();
    EXPECT_EQ(root.gameInfo_responnse->tableId, "t-final");
    EXPECT_EQ(session->tableKey, "t-final");
    EXPECT_THAT(session->Actions(), ElementsAre("Subscribe"));
    EXPECT_EQ(session->Requests()[0]->tableId, "t-final");
    EXPECT_TRUE(request->isPreview);
    EXPECT_THAT(sounds.Journal(), Contains("play Click_Source"));
}

// A refused click still gives its sound and one pulse but sends nothing. Once allowed, the
// template id decides: with one the pool is left by a message, without one the click returns to
// the lobby.
TEST_F(TournamentTest, BackLeavesOnlyWhileTheDispatcherAllowsIt) {
    comm->isBackBtn = false;
    lobby->back_Btn->Click();
    EXPECT_THAT(session->sent, IsEmpty());
    EXPECT_EQ(lobbyReturns, 0);
    EXPECT_THAT(sounds.Journal(), Contains("play Click_Source"));
    EXPECT_EQ(sounds.Pulses().size(), 1u);

    comm->isBackBtn = true;
    lobby->back_Btn->Click();
    EXPECT_THAT(session->Actions(), ElementsAre("UnJoinTemplatePool"));

    root.gameInfo_responnse->templateId.clear();
    lobby->back_Btn->Click();
    EXPECT_EQ(lobbyReturns, 1) << "leaving a tournament returns to the lobby";
}

// Three refusals: text that is not JSON, a message without a tournament record, and a view whose
// panel this fixture does not set. View names are case-sensitive, so "final" is found and "Final"
// is not.
TEST_F(TournamentTest, ATextWithoutATournamentRecordIsRefused) {
    std::string error;
    EXPECT_FALSE(screens.Open("not json", TournamentScreens::View::Lobby, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(screens.Open(R"({"action":"DiceTurn"})", TournamentScreens::View::Lobby, error));
    EXPECT_FALSE(screens.Open(Record({kMatchOne}), TournamentScreens::View::Match, error))
        << "no result panel";
    EXPECT_EQ(TournamentScreens::ViewNamed("final"), TournamentScreens::View::Final);
    EXPECT_FALSE(TournamentScreens::ViewNamed("Final"));
    // A bare detail record is taken too.
    EXPECT_TRUE(screens.Open(R"({"tournamentId":"T-2","rounds":[{"roundTables":[)" + kMatchOne + "]}]}",
                             TournamentScreens::View::Lobby, error))
        << error;
    // Shows that the bare record filled the slots as the wrapped one does, down to the last player
    // of the second table.
    EXPECT_EQ(Name(lobby->chairs_02[1]), "Dee");
}

}  // namespace
