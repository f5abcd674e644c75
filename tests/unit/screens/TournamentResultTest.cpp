/*
 * Feeds tournament JSON to a result screen and checks which objects, rows, button labels and
 * sounds come out of it. Small builders assemble the JSON text, the fixture opens it through the
 * screens object as a match view or a final view, and the tests then read the live objects and the
 * sound journal. Time moves through the fixture's step calls, so delayed sounds and effects can be
 * checked on either side of their moment. The signed-in player is "p-me", and the presence,
 * position or status of that id in the data decides which result is shown.
 */
#include "screens/TournamentResult.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/ResultCell.h"
#include "screens/TournamentScreens.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using View = TournamentScreens::View;

// Builds one match row as a JSON object. The score is quoted because the data carries it as text,
// while the position and amount go in as bare numbers; an amount of 10 becomes 10.000000. Nothing
// is escaped, so ids, scores and names must not contain quotes or backslashes.
std::string Entry(const std::string& id, int position, const std::string& score, double amount,
                  const std::string& name) {
    return R"({"playerId":")" + id + R"(","winningPosition":)" + std::to_string(position) +
           R"(,"countScore":")" + score + R"(","winningAmount":)" + std::to_string(amount) +
           R"(,"playerName":")" + name + R"("})";
}
// Takes the rows already joined by commas, without the surrounding brackets, which are added here.
std::string Match(const std::string& entries) {
    return R"({"responsePacket":{"tournamentDetail":{"tournamentId":"T-1"},"tableModel":{"winnerPlayerList":[)" +
           entries + "]}}}";
}
std::string Standing(const std::string& players) {
    return R"({"responsePacket":{"tournamentDetail":{"tournamentId":"T-1","initialPlayers":[)" + players +
           "]}}}";
}
std::string Initial(const std::string& id, const std::string& status, const std::string& score,
                    const std::string& name) {
    return R"({"playerId":")" + id + R"(","playerStatus":")" + status + R"(","countScore":")" + score +
           R"(","playerName":")" + name + R"("})";
}

class TournamentResultTest : public protocol_test::GameScreenTest {
  protected:
    // The order matters: the screen has to be open and the player's id set before the result
    // object is built and handed to the screens object. The journal is cleared last, so that the
    // counts in a test start from zero.
    void SetUp() override {
        GameScreenTest::SetUp();
        OpenScreen();
        root.tempLoginResponse->playerId = "p-me";
        result = &TournamentResult::Build(Root("Canvas").CreateChild("TournamentResult"));
        screens.result = ludo::MakeHandle(result);
        Step();
        sounds.Clear();
    }
    // A failed ASSERT leaves this helper but not the calling test, which goes on and reports its
    // own mismatches as well. The step after opening lets the view settle before it is read.
    void Open(const std::string& text, View view) {
        std::string error;
        ASSERT_TRUE(screens.Open(text, view, error)) << error;
        Step();
    }
    static bool Shown(const ludo::Handle<ludo::ViewObject>& object) { return object->ActiveSelf(); }
    // Children already queued for destruction are skipped, because they can still hang in the
    // container after a view is opened again. Without this a second opening would count old rows
    // together with the new ones.
    std::vector<const ResultCell*> Rows() const {
        std::vector<const ResultCell*> rows;
        for (const auto& child : result->container->Children()) {
            if (!child->IsDestroyQueued()) {
                rows.push_back(child->GetComponent<ResultCell>());
            }
        }
        return rows;
    }
    // The pointer to member picks the label, so one helper reads any text column from top to
    // bottom, in the order of the rows on screen.
    std::vector<std::string> Column(ludo::Handle<ludo::TextLabel> ResultCell::*label) const {
        std::vector<std::string> out;
        for (const ResultCell* row : Rows()) {
            out.push_back((row->*label)->text);
        }
        return out;
    }
    // A row counts as the player's own when its background equals the win colour exactly, also on
    // a lost match.
    bool Own(const ResultCell* row) const { return row->background->color == result->winResultColor.cell; }
    std::string TournamentLabel() const {
        return result->backToTournament_Btn->Object().GetComponentInChildren<ludo::TextLabel>(true)->text;
    }
    // Counts whole journal lines that match exactly, so a "stop" line for the same source adds
    // nothing.
    int Plays(const std::string& source) const {
        int n = 0;
        for (const auto& line : sounds.Journal()) {
            n += line == "play " + source ? 1 : 0;
        }
        return n;
    }

    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    TournamentResult* result = nullptr;
    TournamentScreens screens;
};

TEST_F(TournamentResultTest, AMatchWonShowsTheQualifiedBannerThenTheSoundAndTheEffects) {
    // The own entry comes second in the data but has position 1, so the win is read from the
    // position and not from the order of arrival.
    Open(Match(Entry("p-b", 2, "20", 0, "Bo") + "," + Entry("p-me", 1, "80", 10, "Me")), View::Match);
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_TRUE(Shown(result->roundWinObj));
    EXPECT_FALSE(Shown(result->body));
    EXPECT_FALSE(result->backToLobby_Btn->Object().ActiveSelf());
    EXPECT_TRUE(result->backToTournament_Btn->Object().ActiveSelf());
    EXPECT_EQ(TournamentLabel(), "Back To Tournament");
    // The waits add up: silent at 1.9 s, played by 2.1 s, and the effects, still hidden at 2.1 s,
    // are all visible by 4.1 s.
    StepFor(1.9);
    EXPECT_EQ(Plays("Win_Source"), 0);
    StepFor(0.2);
    EXPECT_EQ(Plays("Win_Source"), 1);
    EXPECT_FALSE(Shown(result->particals[0]));
    StepFor(2.0);
    for (const auto& effect : result->particals) {
        EXPECT_TRUE(Shown(effect));
    }
}

TEST_F(TournamentResultTest, AMatchLostShowsTheRowsWithTheOwnRowAndTheLoseSoundAtOnce) {
    // The entries arrive with position 2 first, so the expected order Al, Me shows sorting by
    // position. The own score of "-1" is what turns into "K.O." and "Eliminated" below.
    Open(Match(Entry("p-me", 2, "-1", 0, "Me") + "," + Entry("p-a", 1, "80", 10, "Al")), View::Match);
    EXPECT_TRUE(Shown(result->looseObj));
    EXPECT_FALSE(Shown(result->normalObj));
    EXPECT_FALSE(Shown(result->roundWinObj));
    EXPECT_FALSE(Shown(result->winObj));
    EXPECT_TRUE(Shown(result->body));
    EXPECT_TRUE(result->backToLobby_Btn->Object().ActiveSelf());
    EXPECT_EQ(TournamentLabel(), "Watch Tournament");
    // No time is stepped beyond the opening itself, unlike the delayed win sound.
    EXPECT_EQ(Plays("Lose_Source"), 1);
    EXPECT_THAT(Column(&ResultCell::name_Text), ElementsAre("Al", "Me"));
    EXPECT_THAT(Column(&ResultCell::score_Text), ElementsAre("80", "K.O."));
    EXPECT_THAT(Column(&ResultCell::wining_Text), ElementsAre("Winner", "Eliminated"));
    EXPECT_FALSE(Own(Rows()[0]));
    EXPECT_TRUE(Own(Rows()[1]));
}

TEST_F(TournamentResultTest, AWatchedMatchShowsItsStandingInOtherColoursWithoutSound) {
    // Neither entry is "p-me", which makes this a match that is merely watched.
    Open(Match(Entry("p-b", 2, "30", 0, "Bo") + "," + Entry("p-a", 1, "80", 10, "Al")), View::Match);
    EXPECT_TRUE(Shown(result->normalObj));
    EXPECT_FALSE(Shown(result->looseObj));
    EXPECT_EQ(TournamentLabel(), "Watch Tournament");
    // Second place with a score of 30 reads "Defeat"; in the lost match above, second place with
    // "-1" reads "Eliminated".
    EXPECT_THAT(Column(&ResultCell::wining_Text), ElementsAre("Winner", "Defeat"));
    for (const ResultCell* row : Rows()) {
        EXPECT_FALSE(Own(row));
    }
    EXPECT_THAT(sounds.Journal(), Not(Contains("play Lose_Source")));
    EXPECT_THAT(sounds.Journal(), Not(Contains("play Win_Source")));
}

TEST_F(TournamentResultTest, TheFinalStandingListsWinnerDefeatAndEliminatedInThatOrder) {
    // The five players arrive as Eve, Me, Dan, Fay, Gus. Grouped by status they become Me, Dan,
    // then Eve, Fay, Gus, who keep their order of arrival within the group. The unlisted status
    // "Left" falls in with the eliminated.
    Open(Standing(Initial("p-e", "Eliminated", "K.o.", "Eve") + "," + Initial("p-me", "WINNER", "90", "Me") +
                  "," + Initial("p-d", "Defeat", "-1", "Dan") + "," +
                  Initial("p-f", "eliminated", "12", "Fay") + "," + Initial("p-g", "Left", "-1", "Gus")),
         View::Final);
    EXPECT_THAT(Column(&ResultCell::rank_Text), ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_THAT(Column(&ResultCell::name_Text), ElementsAre("Me", "Dan", "Eve", "Fay", "Gus"));
    // Both "K.o." and "-1" are shown as "K.O.", whereas an eliminated player with an ordinary
    // score such as 12 gets an empty cell.
    EXPECT_THAT(Column(&ResultCell::score_Text), ElementsAre("90", "K.O.", "K.O.", "", "K.O."));
    EXPECT_THAT(Column(&ResultCell::wining_Text),
                ElementsAre("Winner", "Defeat", "Eliminated", "Eliminated", "Eliminated"));
    EXPECT_TRUE(Own(Rows()[0])) << "WINNER in capitals is the player's win";
    EXPECT_TRUE(Shown(result->winObj));
    EXPECT_FALSE(Shown(result->looseObj));
    EXPECT_EQ(Plays("Win_Source"), 1);
    EXPECT_TRUE(result->backToLobby_Btn->Object().ActiveSelf());
    EXPECT_FALSE(result->backToTournament_Btn->Object().ActiveSelf());

    // Opens a second standing over the first: the five earlier rows must give way to two, and the
    // win display to the loss.
    Open(Standing(Initial("p-a", "Winner", "90", "Al") + "," + Initial("p-me", "Defeat", "40", "Me")),
         View::Final);
    EXPECT_TRUE(Shown(result->looseObj));
    EXPECT_EQ(Plays("Lose_Source"), 1);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(TournamentResultTest, TheLobbyButtonStopsTheSoundsAndLeavesTheTournament) {
    Open(Standing(Initial("p-me", "Winner", "90", "Me")), View::Final);
    // Cleared after opening, so the stop lines found below can come from the click alone.
    sounds.Clear();
    result->backToLobby_Btn->Click();
    EXPECT_THAT(sounds.Journal(), Contains("stop Win_Source"));
    EXPECT_THAT(sounds.Journal(), Contains("stop Lose_Source"));
    EXPECT_EQ(lobbyReturns, 1);
}

TEST_F(TournamentResultTest, AQualifiedViewsEffectsDoNotRunIntoTheNextView) {
    Open(Match(Entry("p-me", 1, "80", 10, "Me")), View::Match);
    // Half a second is well before the win sound is due, so the banner's sound and effects are
    // still pending when the next view opens.
    StepFor(0.5);
    Open(Match(Entry("p-me", 2, "10", 0, "Me")), View::Match);
    // Together with the first 0.5 s this makes 4.5 s since the qualified view, past the 4.1 s by
    // which its sound and effects would all have appeared.
    StepFor(4.0);
    EXPECT_EQ(Plays("Win_Source"), 0);
    EXPECT_FALSE(Shown(result->particals[0]));
}

}  // namespace
