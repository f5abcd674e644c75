/*
 * Drives the opened game board with server messages and hand-made states, and checks what the
 * player sees: prize lines, strategy strip, token moves and captures, result panel and knock-outs.
 * A test either feeds messages through Receive or Deliver and steps the loop, or fills a response
 * object and starts a handler directly with Run. Chair numbers in messages are not seat numbers on
 * the board: chair 2 is the local player at seat 0, chair 3 is seat 1 and chair 0 is seat 2.
 * Several tests run a table of cases on one open board, so what a case leaves behind is the
 * starting point of the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "board/BoardPalette.h"
#include "tests/support/LogCapture.h"
#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class GamePlayTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
    }
    // Runs a board routine on a state that no message could produce; the state lives in the fixture.
    void Run(ludo::Routine routine) {
        // The short step covers work that finishes at once. A handler that waits longer needs a
        // further StepFor after Run, as the dice turn gets in the test with missing parts.
        gamePlay->StartRoutine(std::move(routine));
        StepFor(0.1);
    }
    ludo::TextLabel& Line(int n) {
        return *Board("PrizePanel/poolPrize_Text_" + std::to_string(n)).GetComponent<ludo::TextLabel>();
    }
    std::vector<std::string> StripCells() {
        std::vector<std::string> cells;
        // A cell queued for destruction is still among the children, so cells of an earlier strip
        // have to be left out or they would be counted with the new ones.
        for (const auto& cell : Board("diceNumberHandeler/parent").Children()) {
            if (!cell->IsDestroyQueued()) {
                cells.push_back(SpriteOf(*cell));
            }
        }
        return cells;
    }
    // Returns the game time from delivering a Result message to the panel becoming active. The
    // panel must be hidden beforehand, otherwise the loop ends at once and the answer is 0. If the
    // panel does not open, the wait stops after 400 steps and the long time makes the caller's
    // comparison fail.
    double ResultDelay() {
        Deliver(Message("Result", R"("tableStatus":"Result")"));
        const double start = loop.Times().gameTime;
        for (int i = 0; i < 400 && !Find("result_Obj").ActiveSelf(); ++i) {
            Step();
        }
        return loop.Times().gameTime - start;
    }

    // Handlers hold the state they are given, as they hold the shared one.
    std::shared_ptr<Model::Response> held = std::make_shared<Model::Response>();
    // Refers into `held`, so it must be declared after it: members are initialised in declaration
    // order. Tests write through `state` and pass `held` to the handlers; replacing the pointer in
    // `held` would leave the two apart.
    Model::Response& state = *held;
};

TEST_F(GamePlayTest, ThePrizeLinesShowTheShareOfEachPaidPlace) {
    struct Case {
        std::string action;
        int winners;
        double pool;
        std::vector<float> shares;
        std::array<const char*, 3> lines;  // null: hidden
    };
    // An amount is the pool times the place's percentage, so 50 percent of 1000 gives 500.00. With
    // one winner or none the line has no ordinal and shows the whole pool, whatever shares are
    // given. From a million the amount is shortened, 2500000 becoming 2.50M.
    const std::vector<Case> cases = {
        {"GameStart",
         3,
         1000,
         {50, 30, 20},
         {"1st Prize \u20B9500.00", "2nd Prize \u20B9300.00", "3rd Prize \u20B9200.00"}},
        {"TableDetail", 2, 1000, {60, 40}, {"1st Prize \u20B9600.00", "2nd Prize \u20B9400.00", nullptr}},
        {"GameStart", 1, 90, {}, {"Prize \u20B990.00", nullptr, nullptr}},
        {"GameStart", 0, 90, {100}, {"Prize \u20B990.00", nullptr, nullptr}},
        // Shares missing for a paid place: the one prize line rather than made-up amounts.
        {"GameStart", 3, 1000, {50, 30}, {"Prize \u20B91000.00", nullptr, nullptr}},
        {"GameStart", 2, 2500000, {}, {"Prize \u20B92.50M", nullptr, nullptr}},
    };
    // The lines are not reset between cases. Going from three winners to two and then to one
    // therefore also checks that a line shown earlier is hidden again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.winners) + " winners");
        state.success = true;
        state.action = c.action;
        auto& table = *state.responsePacket->tableModel;
        table.gamePoolPrize = c.pool;
        table.tableConfig->totalNumberOfWinners = c.winners;
        table.tableConfig->everyWinnerWinningPercentage = c.shares;
        Run(gamePlay->ShowPoolPrize(held, true));
        for (int n = 1; n <= 3; ++n) {
            const char* expected = c.lines[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(Line(n).Object().ActiveSelf(), expected != nullptr) << n;
            if (expected != nullptr) {
                EXPECT_EQ(Line(n).text, expected);
            }
        }
    }
}

TEST_F(GamePlayTest, TheResultEmptiesThePrizeLinesAndOtherStatesLeaveThem) {
    state.success = true;
    state.action = "GameStart";
    state.responsePacket->tableModel->tableConfig->totalNumberOfWinners = 3;
    state.responsePacket->tableModel->tableConfig->everyWinnerWinningPercentage = {50, 30, 20};
    state.responsePacket->tableModel->gamePoolPrize = 100;
    Run(gamePlay->ShowPoolPrize(held, true));
    // Each case breaks one condition: another action, a failed response, or a false run flag. The
    // pool is raised to 900 first, so a wrong redraw would show 450.00 in place of the 50.00 drawn
    // from the pool of 100.
    for (const auto& [action, success, isRun] :
         {std::tuple{"DiceTurn", true, true}, std::tuple{"GameStart", false, true},
          std::tuple{"GameStart", true, false}}) {
        state.action = action;
        state.success = success;
        state.responsePacket->tableModel->gamePoolPrize = 900;
        Run(gamePlay->ShowPoolPrize(held, isRun));
        EXPECT_EQ(Line(1).text, "1st Prize \u20B950.00") << action << success << isRun;
    }
    state.action = "Result";
    state.success = true;
    Run(gamePlay->ShowPoolPrize(held, true));
    // The result clears the texts but leaves the objects active, so an empty string and an active
    // line are expected together.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Line(n).text, "") << n;
        EXPECT_TRUE(Line(n).Object().ActiveSelf()) << "visibility unchanged";
    }
}

TEST_F(GamePlayTest, TheStrategyStripShowsTheLocalPlayersComingDice) {
    struct Case {
        int chair;
        std::string moves;
        bool shown;
        std::string first;
        std::vector<std::string> cells;
    };
    // The first valid value goes to the start cell and the rest follow in order in the strip, so
    // [6,2,5] gives dice_6 and then dice_2, dice_5. A single valid value leaves the strip empty
    // but still shown.
    const std::vector<Case> cases = {
        {2, "[6,2,5]", true, "dice_6", {"dice_2", "dice_5"}},
        {2, "[4]", true, "dice_4", {}},
        {2, "[7,0,3]", true, "dice_3", {}},  // values outside 1..6 are skipped
        {2, "[]", false, "", {}},
        {2, "", false, "", {}},
        {3, "[6,6]", false, "", {}},  // another player's moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves + " on chair " + std::to_string(c.chair));
        Chairs chairs;
        chairs[static_cast<std::size_t>(c.chair)].strategy = c.moves;
        // The local player has the dice turn in each case, so in the last one only the owner of
        // the moves differs: they sit on chair 3 and must not appear.
        chairs[2].status = "DiceTurn";
        ShowDetail(chairs);
        EXPECT_EQ(Board("diceNumberHandeler").ActiveSelf(), c.shown);
        // Sprites are compared only for a visible strip; a hidden one may keep the cells of an
        // earlier case.
        if (c.shown) {
            EXPECT_EQ(SpriteOf(Board("diceNumberHandeler/startNumberCell")), c.first);
            EXPECT_EQ(StripCells(), c.cells);
        }
    }
}

TEST_F(GamePlayTest, ATokenReachingHomeShowsThePlusFiftySixOutsideNoLimit) {
    for (const std::string gameType : {"Turn", "TimeLimit", "", "NoLimit"}) {
        SCOPED_TRACE("game type \"" + gameType + "\"");
        root.gameInfo_responnse->gameType = gameType;
        Chairs chairs;
        // Token 2 stands on 50, six squares before the finish at 56. The expected time of arrival
        // below belongs to this six-square move, so other positions would need other waits.
        chairs[2] = Sitting("TokenPlayed", {-1, -1, 50, -1}, 50);
        ShowDetail(chairs);
        // Clears the journal after the table is shown, so the count below covers the sounds of
        // this move alone.
        sounds.Clear();
        chairs[2].score = 56;
        Receive(TokenPlayed(chairs, Move(2, 2, 50, 56, 56)));
        // The two waits bracket the arrival: the token is still on its way after 1.3 s and home
        // after 1.45 s. The later pair brackets the end of the effect in the same way, with the
        // effect still on at 3.35 s and gone at 3.5 s.
        StepFor(1.3);
        EXPECT_FALSE(Board("homeEffect").ActiveSelf()) << "not before the token arrives";
        StepFor(0.15);
        ASSERT_EQ(Spot(SeatToken(0, 2)), "Seat0Finish");
        const bool effect = gameType != "NoLimit";
        EXPECT_EQ(Board("homeEffect").ActiveSelf(), effect);
        EXPECT_EQ(std::count(sounds.Journal().begin(), sounds.Journal().end(), "play HomeEffect_Source"),
                  effect ? 1 : 0);
        if (effect) {
            EXPECT_EQ(Text("GamePlayManager/gamePlay/homeEffect/homeEffect_Text"), "+56");
            StepFor(1.9);
            EXPECT_TRUE(Board("homeEffect").ActiveSelf());
            StepFor(0.15);
            EXPECT_FALSE(Board("homeEffect").ActiveSelf()) << "two seconds";
        }
        StepFor(0.5);
    }
}

TEST_F(GamePlayTest, TheResultPanelWaitsForTheLastMoveOfTheGame) {
    // The expected delay is 0.5 s plus 0.2 s for each pip of the last dice, so a six gives 0.5 + 6
    // * 0.2 = 1.7. Values outside 1 to 6, here 0 and 99, add nothing and leave 0.5.
    const struct {
        int dice;
        double delay;
    } cases[] = {{6, 1.7}, {3, 1.1}, {1, 0.7}, {0, 0.5}, {99, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dice);
        Chairs chairs;
        chairs[2].status = "DiceTurn";
        ShowDetail(chairs);
        // Hides the panel that the previous case opened; ResultDelay would otherwise see it active
        // and return 0.
        gamePlay->SetResultVisible(false);
        Receive(TurnMessage("DiceRolled", chairs, c.dice));
        StepFor(1.1);
        // The drain takes the message within 0.05 s of its delivery.
        EXPECT_NEAR(ResultDelay(), c.delay + 0.03, 0.035);
        EXPECT_FALSE(root.isSeatTaken);
    }
    // One opening per case: a panel that opened twice for one result would raise the count.
    EXPECT_EQ(result->shownAt.size(), 5u);
}

// A capture: the mover's squares flash one by one in its seat's colour, then the victim runs back
// through every square of its path, last one first, into its yard.
TEST_F(GamePlayTest, ACapturedTokenRunsBackAlongItsOwnPathIntoItsYard) {
    Chairs chairs;
    chairs[2] = Sitting("TokenPlayed", {-1, 30, -1, -1}, 30);
    chairs[3] = Sitting("Active", {20, -1, -1, -1}, 20);
    ShowDetail(chairs);
    // Seat 1 starts 13 squares after seat 0, so its position 20 is ring square 33, the square the
    // mover reaches from 30.
    ASSERT_EQ(Spot(SeatToken(1, 0)), "Ring33");
    chairs[2].score = 33;
    chairs[3].score = 0;
    // The victim's record stands before the mover's. The board must still let the mover arrive
    // first, which the loop below checks while the victim travels.
    Receive(TokenPlayed(chairs, Move(3, 0, 20, -1, 0) + "," + Move(2, 1, 30, 33, 33)));

    // Holds the first frame in which each square lit up. The map is ordered by name, so the
    // entries are sorted by frame later to get the real order.
    std::map<std::string, long long> flashedAt;
    Chair& victimSeat = Seat(1);
    std::vector<ludo::Vec3> path;
    // Positions 20 down to 0 give 21 points and the yard spot one more, so the path has 22 points
    // and 21 parts, numbered 0 to 20.
    for (int p = 20; p >= 0; --p) {
        path.push_back(victimSeat.waypoint[static_cast<std::size_t>(p)]->Object().Position());
    }
    path.push_back(victimSeat.final_Path[0]->Position());
    // The distance from a point to the path's line from square to square, and the part it is nearest.
    const auto nearestPart = [&path](ludo::Vec3 at, float* distance) {
        std::size_t best = 0;
        *distance = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const ludo::Vec3 d = path[i + 1] - path[i];
            const float length2 = d.x * d.x + d.y * d.y;
            // Projects the point onto the part and clamps to its ends, so a point beyond an end is
            // measured to that end. The division needs neighbouring points of the path to differ
            // in x or y.
            const float t =
                std::clamp(((at.x - path[i].x) * d.x + (at.y - path[i].y) * d.y) / length2, 0.0f, 1.0f);
            const float off = (path[i] + d * t - at).Length();
            // The strict comparison keeps the earlier of two equally near parts. A token exactly
            // on a square belongs to the part that ends there, not to the one that begins there.
            if (off < *distance) {
                *distance = off;
                best = i;
            }
        }
        return best;
    };
    const Token& victim = SeatToken(1, 0);
    std::size_t reached = 0;
    bool left = false;
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        for (int ring : {31, 32, 33}) {
            const std::string name = "Ring" + std::to_string(ring);
            auto* highlight = Board("WayPointController/" + name).GetComponent<ludo::Image>();
            if (highlight->Enabled() && flashedAt.count(name) == 0) {
                flashedAt[name] = loop.Times().frame;
                EXPECT_EQ(highlight->color, Seat(0).color);
            }
        }
        // While it travels the token is parented to WaypointContainer. Before it leaves it may be
        // on its square; once it has left, the only other place allowed is its yard, so a stop on
        // a square in between fails.
        if (Spot(victim) != "WaypointContainer") {
            EXPECT_TRUE(!left || Spot(victim) == "final_Path0");
            continue;
        }
        EXPECT_EQ(Spot(SeatToken(0, 1)), "Ring33") << "the mover has arrived before the victim leaves";
        left = true;
        // Along the path, never back towards where it came from.
        float distance = 0;
        const std::size_t part = nearestPart(victim.Object().Position(), &distance);
        EXPECT_LE(distance, 0.6f * 68);
        // One part of slack is allowed, because near a square the nearest part can switch between
        // the two that meet there. Falling back further means the token turned round.
        EXPECT_GE(part + 1, reached);
        reached = std::max(reached, part);
    }
    std::vector<std::pair<long long, std::string>> flashed;
    for (const auto& [name, frame] : flashedAt) {
        flashed.emplace_back(frame, name);
    }
    std::sort(flashed.begin(), flashed.end());
    EXPECT_TRUE(left);
    // With 22 points the last part has index 20, so this holds only if the token was seen between
    // its start square and the yard.
    EXPECT_EQ(reached, path.size() - 2) << "the last part, into the yard";
    // Must be an ASSERT, since the next check indexes three entries.
    ASSERT_EQ(flashed.size(), 3u);
    EXPECT_THAT((std::vector<std::string>{flashed[0].second, flashed[1].second, flashed[2].second}),
                ElementsAre("Ring31", "Ring32", "Ring33"));
    EXPECT_EQ(Spot(victim), "final_Path0");
    EXPECT_EQ(victim.position, -1);
    EXPECT_EQ(victim.score, 0);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat1/ScoreText"), "0");
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/ScoreText"), "33");
}

// A table detail replaces the whole table state while the moves of the previous state still play; the
// moves go on with what they hold and end where the server says. The sanitizer build checks that
// nothing they use has gone.
TEST_F(GamePlayTest, ATableDetailInTheMiddleOfACaptureLetsTheCaptureFinish) {
    // Three moments, so that the detail arrives at different stages of the move and the run back.
    for (const double detailAfter : {0.4, 1.0, 1.6}) {
        SCOPED_TRACE(detailAfter);
        Chairs chairs;
        chairs[2] = Sitting("TokenPlayed", {10, -1, -1, -1}, 10);
        // Position 2 of seat 1 is ring square 2 + 13 = 15, where the mover lands five squares on
        // from 10.
        chairs[3] = Sitting("Active", {2, -1, -1, -1}, 2);
        ShowDetail(chairs);
        chairs[2] = Sitting("TokenPlayed", {15, -1, -1, -1}, 15);
        chairs[3] = Sitting("Active", {-1, -1, -1, -1}, 0);
        Receive(TokenPlayed(chairs, Move(2, 0, 10, 15, 15) + "," + Move(3, 0, 2, -1, 0)));
        StepFor(detailAfter);
        Receive(Detail(chairs));
        // Long enough for both tokens to come to rest before the next case shows its own table.
        StepFor(3);
        EXPECT_EQ(Spot(SeatToken(0, 0)), "Ring15");
        EXPECT_EQ(SeatToken(0, 0).position, 15);
        EXPECT_EQ(Spot(SeatToken(1, 0)), "final_Path0");
        EXPECT_EQ(SeatToken(1, 0).position, -1);
        EXPECT_TRUE(SeatToken(1, 0).Object().ActiveSelf());
    }
}

// A table detail that replaces the whole state in the same drain as a move: the move's handler has not
// yet read its moves when the detail arrives. It still plays the move and the capture of its own
// message, square by square, and the board ends where the detail says.
TEST_F(GamePlayTest, AMoveAndACaptureFinishWithTheirOwnDataWhenATableDetailReplacesTheState) {
    Chairs chairs;
    chairs[2] = Sitting("TokenPlayed", {10, -1, -1, -1}, 10);
    chairs[3] = Sitting("Active", {2, -1, -1, -1}, 2);
    ShowDetail(chairs);
    chairs[2] = Sitting("TokenPlayed", {15, -1, -1, -1}, 15);
    chairs[3] = Sitting("Active", {-1, -1, -1, -1}, 0);
    // Both messages are delivered with no step between them, which puts them in one drain. A step
    // here would let the move's handler start first and lose the case under test.
    Deliver(TokenPlayed(chairs, Move(2, 0, 10, 15, 15) + "," + Move(3, 0, 2, -1, 0)));
    Deliver(Detail(chairs));
    std::vector<std::string> flashed;
    bool victimTravelled = false;
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        for (int ring = 11; ring <= 15; ++ring) {
            const std::string name = "Ring" + std::to_string(ring);
            const auto* highlight = Board("WayPointController/" + name).GetComponent<ludo::Image>();
            // A highlight can stay on for several frames, so a name is added only once; the vector
            // then holds the order of first lighting.
            if (highlight->Enabled() && std::find(flashed.begin(), flashed.end(), name) == flashed.end()) {
                flashed.push_back(name);
            }
        }
        // Stays true once set. The end positions alone would also be right if the tokens were
        // simply put where the detail says, so the flashes and this flag are what prove the move
        // was played.
        victimTravelled = victimTravelled || Spot(SeatToken(1, 0)) == "WaypointContainer";
    }
    EXPECT_THAT(flashed, ElementsAre("Ring11", "Ring12", "Ring13", "Ring14", "Ring15"))
        << "the mover jumped the squares of its own move";
    EXPECT_TRUE(victimTravelled) << "the captured token ran back along its path";
    EXPECT_EQ(Spot(SeatToken(0, 0)), "Ring15");
    EXPECT_EQ(SeatToken(0, 0).position, 15);
    EXPECT_EQ(Spot(SeatToken(1, 0)), "final_Path0");
    EXPECT_EQ(SeatToken(1, 0).position, -1);
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat0/ScoreText"), "15");
}

TEST_F(GamePlayTest, RecordsOutsideTheBoardAreSkippedAndTheRestPlays) {
    root.isDebug = true;
    ludo::LogCapture log;
    Chairs chairs;
    chairs[2] = Sitting("TokenPlayed", {10, 77, -1, -1}, 10);
    ShowDetail(chairs);
    EXPECT_EQ(Spot(SeatToken(0, 0)), "Ring10");
    EXPECT_EQ(Spot(SeatToken(0, 1)), "final_Path1") << "position 77 is no square";
    // Four bad records, each with a different fault: chair 9, token index 7, target 60 and origin
    // -3. The good record comes last, so reaching Ring12 shows that a bad one does not stop those
    // after it.
    const std::string moves = Move(9, 0, 10, 12, 0) + "," + Move(2, 7, 10, 12, 0) + "," +
                              Move(2, 0, 10, 60, 0) + "," + Move(2, 0, -3, 2, 0) + "," +
                              Move(2, 0, 10, 12, 12);
    chairs[2].score = 12;
    Receive(TokenPlayed(chairs, moves));
    StepFor(1.0);
    EXPECT_EQ(Spot(SeatToken(0, 0)), "Ring12");
    EXPECT_EQ(log.CountStartingWith("A token move for chair 9"), 1u);
    EXPECT_EQ(log.CountStartingWith("A token index outside 0 to 3"), 1u);
    EXPECT_EQ(log.CountStartingWith("A token move to outside -1 to 56"), 1u);
    EXPECT_EQ(log.CountStartingWith("A token move from outside -1 to 56"), 1u);
    // At least once, not exactly once: the position 77 goes out with the table detail and again
    // with the move message.
    EXPECT_GE(log.CountStartingWith("A token position outside -1 to 56"), 1u);

    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceRolled", chairs, 9));
    StepFor(1.1);
    EXPECT_GE(log.CountStartingWith("A dice value outside 1 to 6"), 1u);
    const std::string face = SpriteOf(Board("playerController/Seat0/dice_Obj"));
    EXPECT_NE(face, "dice_9");
    // Searching from the back with start 0 can match only at the beginning, so this tests that the
    // sprite is still some dice face.
    EXPECT_EQ(face.rfind("dice_", 0), 0u);
}

// Parts of the state that are missing do not stop a handler: it does what it can with the rest.
TEST_F(GamePlayTest, MissingPartsOfTheStateChangeNothingTheyDoNotHold) {
    // Many of the calls here have no expectation of their own; what they check is that the handler
    // gets through a state with null parts.
    Chairs chairs;
    chairs[2] = Sitting("DiceTurn", {10, -1, -1, -1}, 10);
    ShowDetail(chairs);
    // Keeps the shared response alive while its parts are removed in place, so the `table`
    // reference stays valid through the calls below.
    const std::shared_ptr<Model::Response> shared = comm->gameData;
    auto& table = *shared->responsePacket->tableModel;
    shared->action = "DiceTurn";
    table.tableTurnTimer.reset();
    table.tableConfig.reset();
    table.chairs[1] = nullptr;
    table.chairs[3]->playerModel.reset();
    table.chairs[0]->tokenList = {nullptr, nullptr};
    table.tokenMovements = {nullptr};
    Run(gamePlay->DiceTurnCallback(shared));
    // The dice turn places the tokens a second after it begins, so the wait has to pass that point
    // to reach the code that reads the missing chairs and tokens.
    StepFor(1.1);
    Run(gamePlay->TokenPlayedCallback(shared));
    Run(gamePlay->ShowPoolPrize(shared, true));
    Run(gamePlay->ResultCallback(shared));
    StepFor(1);
    EXPECT_TRUE(Find("result_Obj").ActiveSelf());

    Board("playerController").GetComponent<PlayerController>()->countAndTime_Obj->Object().Destroy();
    // Gives the loop a frame to carry out the destruction before the game start handler runs.
    Step();
    shared->action = "GameStart";
    // The config was reset above and must exist again before its limit can be set.
    table.tableConfig = std::make_shared<Model::TableConfig>();
    table.tableConfig->limit = "TurnLimit";
    Run(gamePlay->GameStartCallback(shared));

    // Removes the state one level at a time: first no response packet at all, then a packet
    // without a table.
    state.responsePacket.reset();
    Run(gamePlay->DiceTurnCallback(held));
    state.responsePacket = std::make_shared<Model::TableDetailResponse>();
    state.responsePacket->tableModel.reset();
    state.success = true;
    Run(gamePlay->TokenPlayedCallback(held));
    Run(gamePlay->KnowOut(held));
    Run(gamePlay->ShowDetailTurn(held));
    StepFor(1);

    // A token tapped before any seat set its highlight has no seat to ask.
    Token& token = SeatToken(3, 3);
    // Forces the token to be tappable and takes away its seat, so the missing seat is what has to
    // keep the request from being sent.
    token.isActive = true;
    token.chair.Reset();
    token.TokenTrigger();
    EXPECT_EQ(Sent("PlayToken"), 0);
}

TEST_F(GamePlayTest, AKnockOutMarksTheSeatAndHidesItsTokens) {
    Chairs chairs;
    chairs[0] = Sitting("Active", {20, 5, -1, -1}, 25);
    ShowDetail(chairs);
    ASSERT_TRUE(SeatToken(2, 0).Object().ActiveSelf());
    Receive(Message(
        "InfoMessage", "",
        R"("messageModel":{"messageType":"GameLeft","messageTitle":"Left","messageBody":"p-a left"},"whoLeftGameChairId":0)"));
    StepFor(0.1);
    EXPECT_TRUE(Board("playerController/Seat2/KnockOut_Obj").ActiveSelf());
    EXPECT_EQ(Text("GamePlayManager/gamePlay/playerController/Seat2/ScoreText"), "0");
    EXPECT_FALSE(SeatToken(2, 0).Object().ActiveSelf());
    EXPECT_FALSE(Board("playerController/Seat0/KnockOut_Obj").ActiveSelf());
    // The board shows the knock-out from a copy of its own: the shared state stays as the server sent it.
    EXPECT_EQ(comm->gameData->responsePacket->tableModel->chairs[2]->playerStatus, "Active");
    EXPECT_EQ(comm->gameData->responsePacket->tableModel->chairs[2]->countScore, 25);

    // The next dice turn takes the knocked-out seat's tokens off the board before placing the others.
    chairs[0] = Sitting("KnockOut", {20, 5, -1, -1}, 0);
    // The record still lists positions 20 and 5 for the knocked-out chair. The tokens must stay
    // hidden because of the status, not because the positions are gone.
    chairs[2].status = "DiceTurn";
    Receive(TurnMessage("DiceTurn", chairs));
    StepFor(1.2);
    EXPECT_FALSE(SeatToken(2, 0).Object().ActiveSelf());
    EXPECT_TRUE(SeatToken(0, 0).Object().ActiveSelf());
}

}  // namespace
}  // namespace scenes_test
