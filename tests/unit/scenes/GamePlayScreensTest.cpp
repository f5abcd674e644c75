/*
 * Builds the screens around the board onto a bare canvas, without the rest of the game play scene,
 * and checks their names, their links to the communication object and the tournament flow. SetUp
 * prepares the communication object first, because Build takes it by reference, and then lets one
 * frame pass. The tests reach the views through the pointers in screens and compare them with path
 * lookups on the same canvas. Tournament views are driven by JSON records passed to Open, and
 * buttons by clicks followed by a step.
 */
#include "scenes/GamePlayScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/TextLabel.h"
#include "screens/ResultCell.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

class GamePlayScreensTest : public protocol_test::GameScreenTest {
  protected:
    // The order matters: comm is dereferenced by Build, so the base set-up and OpenScreen come
    // before it. The closing step gives the new components a frame before a test body looks at
    // them.
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
        screens = GamePlayScreens::Build(canvas, *comm);
        Step();
    }
    // Bound while the fixture object is constructed, which is before SetUp runs, so the root is
    // there when Build needs it.
    ludo::ViewObject& canvas = Root("Canvas");
    GamePlayScreens screens;
};

// Scene dumps and tests find the built views by the names of the fields that hold them.
TEST_F(GamePlayScreensTest, TheScreensViewsAreNamedAfterTheirFields) {
    const PlayerJoining& joining = *screens.playerJoining;
    const Result& result = *screens.result;
    const Setting& setting = *screens.setting;
    const TournamentPlayerJoining& lobby = *screens.tournamentPlayerJoining;
    const TournamentResult& tournamentResult = *screens.tournamentResult;
    // For the lobby's chairs the last number in a path is the index into the field: chairs_01_1 is
    // chairs_01[1], while chairs_1_1 is chairs_1[1]. Renaming a field or a view alone breaks its
    // row.
    const struct {
        const char* path;
        const ludo::ViewObject* held;
    } cases[] = {
        {"PlayerJoining", &joining.Object()},
        {"PlayerJoining/boxs/Box0", joining.boxs[0].Box_Obj.Get()},
        {"PlayerJoining/boxs/Box3/Animation_Obj", joining.boxs[3].Animation_Obj.Get()},
        {"PlayerJoining/boxs/Box2/DataHolder_Obj/Name_Text", &joining.boxs[2].Name_Text->Object()},
        {"PlayerJoining/boxs/Box1/DataHolder_Obj/BetAmount_Text", &joining.boxs[1].BetAmount_Text->Object()},
        {"PlayerJoining/boxs/Box1/DataHolder_Obj/Pic_Image", &joining.boxs[1].Pic_Image->Object()},
        {"PlayerJoining/playerCount_Text", &joining.playerCount_Text->Object()},
        {"PlayerJoining/message_Text", &joining.message_Text->Object()},
        {"PlayerJoining/timer_text", &joining.timer_text->Object()},
        {"PlayerJoining/BackBtn", &joining.BackBtn->Object()},
        {"PlayerJoining/ReferashBtn", &joining.ReferashBtn->Object()},
        {"timerContainer_Obj", joining.timerContainer_Obj.Get()},
        {"result_Obj", &result.Object()},
        {"result_Obj/winObj", result.winObj.Get()},
        {"result_Obj/looseObj", result.looseObj.Get()},
        {"result_Obj/container", result.container.Get()},
        {"result_Obj/backBtn", &result.backBtn->Object()},
        {"setting_Panel_Obj/box/backBtn", &setting.backBtn->Object()},
        {"setting_Panel_Obj/box/soundTG", &setting.soundTG->Object()},
        {"setting_Panel_Obj/box/vibrationsTG", &setting.vibrationsTG->Object()},
        {"setting_Panel_Obj/box/leaveGameBtn", &setting.leaveGameBtn->Object()},
        {"setting_Panel_Obj/leavePanel_Obj", setting.leavePanel_Obj.Get()},
        {"setting_Panel_Obj/leavePanel_Obj/backToGameBtn", &setting.backToGameBtn->Object()},
        {"setting_Panel_Obj/leavePanel_Obj/exitBtn", &setting.exitBtn->Object()},
        {"TournamentPlayerJoining/waiting_Obj", lobby.waiting_Obj.Get()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_01_0", &lobby.chairs_01[0]->Object()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_02_1", &lobby.chairs_02[1]->Object()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_1_1", &lobby.chairs_1[1]->Object()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_1_0/main_Obj/name_Text",
         &lobby.chairs_1[0]->name_Text->Object()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_01_1/preview_Btn",
         &lobby.chairs_01[1]->preview_Btn->Object()},
        {"TournamentPlayerJoining/waiting_Obj/chairs_01_1/main_Obj/blocked_Obj",
         lobby.chairs_01[1]->blocked_Obj.Get()},
        {"TournamentPlayerJoining/waiting_Obj/round_00_Obj", lobby.round_00_Objs[0].Get()},
        {"TournamentPlayerJoining/waiting_Obj/timer_text", &lobby.timer_text->Object()},
        {"TournamentPlayerJoining/waiting_Obj/playerCount_Text", &lobby.playerCount_Text->Object()},
        {"TournamentPlayerJoining/back_Btn", &lobby.back_Btn->Object()},
        {"TournamentPlayerJoining/countDown_Obj", lobby.countDown_Obj.Get()},
        {"TournamentPlayerJoining/countDown_Obj/box/slider_Text", &lobby.slider_Text->Object()},
        {"TournamentPlayerJoining/countDown_Obj/box/slider_Img", &lobby.slider_Img->Object()},
        {"TournamentResult/body", tournamentResult.body.Get()},
        {"TournamentResult/body/container", tournamentResult.container.Get()},
        {"TournamentResult/body/backToLobby_Btn", &tournamentResult.backToLobby_Btn->Object()},
        {"TournamentResult/backToTournament_Btn", &tournamentResult.backToTournament_Btn->Object()},
        {"TournamentResult/roundWinObj", tournamentResult.roundWinObj.Get()},
        {"TournamentResult/normalObj", tournamentResult.normalObj.Get()},
        {"TournamentResult/particals/Partical0", tournamentResult.particals[0].Get()},
    };
    // Addresses are compared, so a path that leads to a look-alike object fails. The path is
    // printed to tell which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(canvas.Find(c.path), c.held) << c.path;
    }
    // A row made from the template carries its parts by their field names too.
    ludo::ViewObject& row = result.cellTemplate.Instantiate(canvas);
    // The row is searched by name below, but it must also carry the component that fills it, which
    // is asserted first.
    const ResultCell* cell = row.GetComponent<ResultCell>();
    ASSERT_NE(cell, nullptr);
    for (const char* name :
         {"profile_Image", "rank_Text", "name_Text", "score_Text", "wining_Text", "outline"}) {
        EXPECT_NE(row.Find(name), nullptr) << name;
    }
}

// Covers the links in both directions, the closed state of the panels at the start and the
// lifetime of the request lookup.
TEST_F(GamePlayScreensTest, TheScreensAreWiredToTheCommunicationObject) {
    EXPECT_EQ(comm->playerJoining.lock().get(), static_cast<MatchmakingScreen*>(screens.playerJoining));
    EXPECT_EQ(screens.result->communication.Get(), comm);
    EXPECT_EQ(screens.setting->communication.Get(), comm);
    // These four stay closed until something opens them, so building the screens must not leave
    // one lying over the board.
    EXPECT_FALSE(screens.result->Object().ActiveSelf());
    EXPECT_FALSE(screens.setting->Object().ActiveSelf());
    EXPECT_FALSE(screens.tournamentPlayerJoining->Object().ActiveSelf());
    EXPECT_FALSE(screens.tournamentResult->Object().ActiveSelf());

    auto finder = GamePlayScreens::FindGamePlayRequest();
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder.get(), static_cast<TableRequests*>(request));
    // A weak pointer observes the request without keeping it alive. The strong one has to be
    // released before the object is destroyed, or kept could not expire.
    std::weak_ptr<TableRequests> kept = finder;
    finder.reset();
    comm->Object().Destroy();
    Step();
    EXPECT_TRUE(kept.expired());
    // Once the object is gone the lookup must come back empty instead of handing out the old
    // request.
    EXPECT_FALSE(GamePlayScreens::FindGamePlayRequest());
}

// The record has no rounds, the smallest bracket there is. The lobby must still open, with the
// local player shown as "You" in the first chair.
TEST_F(GamePlayScreensTest, TheTournamentScreensOpenFromARecord) {
    std::string error;
    // The same helper opens either view; a false result leaves its reason in error, which the
    // assertion prints.
    TournamentScreens tournament = screens.Tournament();
    ASSERT_TRUE(tournament.Open(R"({"responsePacket":{"tournamentDetail":{"tournamentId":"T","rounds":[]}}})",
                                TournamentScreens::View::Lobby, error))
        << error;
    EXPECT_TRUE(screens.tournamentPlayerJoining->Object().ActiveSelf());
    EXPECT_EQ(screens.tournamentPlayerJoining->chairs_01[0]->name_Text->text, "You");
}

// The match result's other button leads back to the bracket: the tournament lobby takes the panel's
// place and shows the tournament of the match, for the winner who goes on and the player who watches.
TEST_F(GamePlayScreensTest, TheTournamentResultsOtherButtonGoesBackToTheBracket) {
    // Set before a record is opened, since "p-me" in the records below has to be recognised as the
    // local player.
    root.tempLoginResponse->playerId = "p-me";
    // A bare member without enclosing braces, so it can be spliced into responsePacket next to
    // tableModel. Both cases share it and differ only in the standing.
    const std::string bracket =
        R"("tournamentDetail":{"tournamentId":"T-1","rounds":[{"roundTables":[{"tableId":"t-1",)"
        R"("tableStatus":"Result","tablePlayers":[{"playerId":"p-me","playerStatus":"Qualified"},)"
        R"({"playerId":"p-b","playerStatus":"KnockOut","playerName":"Bo"}]}]}]})";
    // The label depends on the local player's place: first goes on in the tournament, second can
    // only watch.
    const struct {
        int myPosition;
        const char* label;
    } cases[] = {{1, "Back To Tournament"}, {2, "Watch Tournament"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The other player gets 3 minus the local place, so 1 gives 2 and 2 gives 1, and the
        // places never clash. The scores stay 40 and 30 in both cases, so the label has to follow
        // winningPosition.
        const std::string record =
            R"({"responsePacket":{)" + bracket +
            R"(,"tableModel":{"winnerPlayerList":[{"playerId":"p-me","winningPosition":)" +
            std::to_string(c.myPosition) + R"(,"countScore":"40"},{"playerId":"p-b","winningPosition":)" +
            std::to_string(3 - c.myPosition) + R"(,"countScore":"30"}]}}})";
        std::string error;
        ASSERT_TRUE(screens.Tournament().Open(record, TournamentScreens::View::Match, error)) << error;
        Step();
        ludo::Button& button = *screens.tournamentResult->backToTournament_Btn;
        ASSERT_TRUE(button.Object().ActiveInHierarchy());
        // The argument true lets the search include inactive children.
        EXPECT_EQ(button.Object().GetComponentInChildren<ludo::TextLabel>(true)->text, c.label);
        // The lobby has to be closed before the click, otherwise its being open afterwards would
        // prove nothing.
        EXPECT_FALSE(screens.tournamentPlayerJoining->Object().ActiveSelf());
        ASSERT_TRUE(button.Click());
        Step();
        EXPECT_FALSE(screens.tournamentResult->Object().ActiveSelf());
        EXPECT_TRUE(screens.tournamentPlayerJoining->Object().ActiveSelf());
        // This name appears only in the match's record, so finding it in the second chair shows
        // that the lobby was filled from that record.
        EXPECT_EQ(screens.tournamentPlayerJoining->chairs_01[1]->name_Text->text, "Bo")
            << "the match's bracket";
        // Closes the lobby again so that the second case starts from the same state and its check
        // before the click is meaningful.
        screens.tournamentPlayerJoining->Object().SetActive(false);
    }
}

}  // namespace
