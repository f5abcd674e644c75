/*
 * Drives the result panel through the game-screen fixture: a "Result" message is delivered, the
 * board's callback shows the panel and awaits its routine, and the tests read back the cells,
 * banners and sounds. The helpers build the JSON entries and turn the live cells into plain rows,
 * so a test can compare one column or one row's colours. Panel, board and sound journal are shared
 * within a test, so a test that delivers several results also checks that nothing is left over
 * from the one before.
 */
#include "screens/Result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Image.h"
#include "screens/ResultCell.h"
#include "tests/support/HeadlessSounds.h"
#include "tests/unit/protocol/GameScreenFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// The board's part of a result as far as this panel is concerned: show the panel and fill it.
class ResultShowingBoard : public protocol_test::RecordingBoard {
  public:
    using RecordingBoard::RecordingBoard;
    // Not owned. SetUp must fill it before a result is delivered, because the callback uses it
    // without a check.
    Result* result = nullptr;
    // The panel is activated before its routine is awaited, so the rows are built on an active
    // object.
    ludo::Routine ResultCallback(Message message) override {
        result->Object().SetActive(true);
        co_await result->ShowGameResult(*message);
    }
};

class ResultTest : public protocol_test::GameScreenTest {
  protected:
    // The panel is built and handed to the board before the screen opens, so the callback has its
    // target by the time messages arrive. The sounds are cleared last, which leaves the journal
    // with just what the test itself causes.
    void SetUp() override {
        GameScreenTest::SetUp();
        result = &Result::Build(Root("Canvas").CreateChild("result_Obj"));
        showing->result = result;
        board = showing;
        OpenScreen();
        sounds.Clear();
    }
    // Position and amount go in as bare JSON numbers, the score as a string. std::to_string writes
    // six decimals, so 150.5 is sent as 150.500000 and the two decimals a test expects come from
    // the panel. Nothing is escaped, so the texts must not contain quotes or backslashes.
    static std::string Entry(const std::string& id, int position, const std::string& score, double amount,
                             const std::string& name = "", const std::string& user = "") {
        return R"({"playerId":")" + id + R"(","winningPosition":)" + std::to_string(position) +
               R"(,"countScore":")" + score + R"(","winningAmount":)" + std::to_string(amount) +
               R"(,"playerName":")" + name + R"(","userName":")" + user + R"("})";
    }
    // Joins the entries with commas, and no entries give an empty array. The frames stepped
    // afterwards let the panel's routine run before the test looks at it.
    void ReceiveResult(const std::vector<std::string>& entries) {
        std::string list;
        for (const auto& entry : entries) {
            list += (list.empty() ? "" : ",") + entry;
        }
        Deliver(Message("Result", 0, R"("winnerPlayerList":[)" + list + "]"));
        StepFor(0.1);
    }
    struct Row {
        std::string rank, name, score, amount;
        ludo::Color cell, text, outline;
    };
    // Reads the cells in child order, which is the order the ranks are checked in. Children
    // without a cell component are skipped, and so are cells already queued for destruction, which
    // would otherwise mix an earlier result's rows into the new ones.
    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        for (const auto& child : result->container->Children()) {
            const ResultCell* cell = child->GetComponent<ResultCell>();
            if (cell == nullptr || child->IsDestroyQueued()) {
                continue;
            }
            rows.push_back({cell->rank_Text->text, cell->name_Text->text, cell->score_Text->text,
                            cell->wining_Text->text, cell->background->color, cell->name_Text->color,
                            cell->outline->color});
        }
        return rows;
    }
    // Picks one field from every row through a pointer to member, so Column(&Row::rank) gives the
    // ranks from top to bottom.
    std::vector<std::string> Column(std::string Row::*field) const {
        std::vector<std::string> out;
        for (const Row& row : Rows()) {
            out.push_back(row.*field);
        }
        return out;
    }
    // Cell, text and outline must all match; a row with only some of the player's colours counts
    // neither as his own nor as another's.
    bool Own(const Row& row) const {
        return row.cell == result->winResultColor.cell && row.text == result->winResultColor.text &&
               row.outline == result->winResultColor.outline;
    }
    bool Other(const Row& row) const {
        return row.cell == result->looseResultColor.cell && row.text == result->looseResultColor.text &&
               row.outline == result->looseResultColor.outline;
    }

    std::shared_ptr<ResultShowingBoard> showing = std::make_shared<ResultShowingBoard>(journal);
    ludo::testing::HeadlessSounds sounds{root, Root("Sounds")};
    Result* result = nullptr;
};

// The entries arrive with positions 3, 1, 2, 0 and must come out as 1, 2, 3 with the unplaced 0 at
// the end, where it takes its row number 4. The score "-1" becomes "K.O.", and the entry with an
// empty player name falls back to its user name.
TEST_F(ResultTest, RowsFollowThePositionsWithRunningRanksKnockOutsAndAmounts) {
    ReceiveResult({Entry("p-c", 3, "30", 0, "Chandu"), Entry("p-me", 1, "90", 150.5, "", "me_user"),
                   Entry("p-b", 2, "60", 20, "Bina"), Entry("p-d", 0, "-1", 0, "Dev")});
    EXPECT_TRUE(result->Object().ActiveSelf());
    EXPECT_EQ(Column(&Row::rank), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(&Row::name), (std::vector<std::string>{"me_user", "Bina", "Chandu", "Dev"}));
    EXPECT_EQ(Column(&Row::score), (std::vector<std::string>{"90", "60", "30", "K.O."}));
    EXPECT_EQ(Column(&Row::amount),
              (std::vector<std::string>{"\u20B9 150.50", "\u20B9 20.00", "\u20B9 0.00", "\u20B9 0.00"}));
    const auto rows = Rows();
    EXPECT_TRUE(Own(rows[0]));
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_TRUE(Other(rows[i])) << i;
    }
    EXPECT_TRUE(result->winObj->ActiveSelf());
    EXPECT_FALSE(result->looseObj->ActiveSelf());
    EXPECT_THAT(sounds.Journal(), Contains("play Win_Source"));
    EXPECT_THAT(sounds.Journal(), Not(Contains("play Lose_Source")));
}

// A prize does not make a win: second place with 40 still gets the lose banner and sound. An empty
// list also counts as lost.
TEST_F(ResultTest, OnlyAFirstPlaceWins) {
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        std::vector<std::string> ranks;
        int ownRow;  // -1: none
        bool won;
    };
    const std::vector<Case> cases = {
        {"second with a prize",
         {Entry("p-a", 1, "90", 100), Entry("p-me", 2, "70", 40)},
         {"1", "2"},
         1,
         false},
        {"sharing the first place",
         {Entry("p-a", 1, "90", 50), Entry("p-me", 1, "90", 50), Entry("p-c", 3, "10", 0)},
         {"1", "1", "3"},
         1,
         true},
        {"an empty list", {}, {}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal keeps growing, so without this the lose sound of the first case would
        // satisfy the check in the third.
        sounds.Clear();
        ReceiveResult(c.entries);
        EXPECT_EQ(Column(&Row::rank), c.ranks);
        const auto rows = Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The index is cast to int because ownRow can be -1, which then matches no row.
            EXPECT_EQ(Own(rows[i]), static_cast<int>(i) == c.ownRow) << i;
        }
        EXPECT_EQ(result->winObj->ActiveSelf(), c.won);
        EXPECT_EQ(result->looseObj->ActiveSelf(), !c.won);
        EXPECT_THAT(sounds.Journal(), Contains(c.won ? "play Win_Source" : "play Lose_Source"));
    }
}

// Entries that share a place share its rank, and a first place the player shares says so on the win
// banner; a tie of others leaves him the lose banner.
TEST_F(ResultTest, SharedPlacesShareTheirRankAndAFirstPlaceTieSaysSo) {
    struct Case {
        std::string name;
        std::vector<std::string> entries;
        std::vector<std::string> ranks;
        bool won;
        std::string banner;
    };
    // Places of zero or below are not a tie: in the last case 0 and -1 take their row numbers 2
    // and 3, although both scores are "-1".
    const std::vector<Case> cases = {
        {"the player shares the first place",
         {Entry("p-a", 1, "71", 400), Entry("p-b", 3, "33", 0), Entry("p-me", 1, "71", 400),
          Entry("p-d", 0, "-1", 0)},
         {"1", "1", "3", "4"},
         true,
         Result::kTieBanner},
        {"a first place of his own",
         {Entry("p-me", 1, "90", 400), Entry("p-a", 2, "40", 100), Entry("p-b", 2, "40", 100)},
         {"1", "2", "2"},
         true,
         Result::kWinBanner},
        {"two others share the first place",
         {Entry("p-a", 1, "71", 300), Entry("p-b", 1, "71", 300), Entry("p-me", 3, "20", 0)},
         {"1", "1", "3"},
         false,
         Result::kWinBanner},
        {"two without a place keep their rows' numbers",
         {Entry("p-a", 1, "71", 300), Entry("p-me", 0, "-1", 0), Entry("p-b", -1, "-1", 0)},
         {"1", "2", "3"},
         false,
         Result::kWinBanner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveResult(c.entries);
        EXPECT_EQ(Column(&Row::rank), c.ranks);
        EXPECT_EQ(result->winObj->ActiveSelf(), c.won);
        EXPECT_EQ(result->looseObj->ActiveSelf(), !c.won);
        // The sprite is checked on the win banner even when that banner is hidden. The first case
        // sets the tie sprite, so the later ones prove that it is set back.
        EXPECT_EQ(result->winObj->GetComponent<ludo::Image>()->sprite.name, c.banner);
    }
}

// Both sounds are stopped whichever one the result played. The second click must do nothing more:
// one return to the lobby is counted, and the launch record is gone.
TEST_F(ResultTest, BackStopsBothSoundsAndLeavesOnce) {
    ReceiveResult({Entry("p-me", 2, "70", 40)});
    sounds.Clear();
    result->backBtn->Click();
    result->backBtn->Click();
    EXPECT_THAT(sounds.Journal(), Contains("stop Win_Source"));
    EXPECT_THAT(sounds.Journal(), Contains("stop Lose_Source"));
    EXPECT_EQ(lobbyReturns, 1);
    EXPECT_FALSE(root.gameInfo_responnse);
}

// The player is recognised through the launch record. Without it even his own first place is drawn
// in the other players' colours under the lose banner, and nothing is sent.
TEST_F(ResultTest, AResultAfterTheLaunchRecordIsGoneHasNoOwnRow) {
    root.gameInfo_responnse.reset();
    result->Object().SetActive(true);
    auto message = TzCommon::Functions::ToObj_FromJson<RequestResponseModel::Response>(
        Message("Result", 0, R"("winnerPlayerList":[)" + Entry("p-me", 1, "90", 10) + "]"));
    result->StartRoutine(result->ShowGameResult(*message));
    Step();
    // Fatal on purpose, since the next line indexes the first row.
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(Other(Rows()[0]));
    EXPECT_TRUE(result->looseObj->ActiveSelf());
    EXPECT_THAT(session->sent, IsEmpty());
}

TEST_F(ResultTest, EachResultRebuildsTheRowsFromScratch) {
    ReceiveResult({Entry("p-a", 1, "90", 10), Entry("p-me", 2, "70", 0)});
    ReceiveResult({Entry("p-me", 1, "90", 10)});
    EXPECT_EQ(Column(&Row::rank), (std::vector<std::string>{"1"}));
    // Counts the container's children directly. Rows() leaves out cells queued for destruction, so
    // this is what shows that the earlier ones are really gone.
    EXPECT_EQ(result->container->ChildCount(), 1u);
}

}  // namespace
