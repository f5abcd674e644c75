#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "board/CountAndTimer.h"
#include "screens/PlayerJoining.h"

#include "tests/unit/scenes/GamePlaySceneFixture.h"

namespace scenes_test {
namespace {

// Numbers no real table has, in every numeric member of the messages a game brings, through the intake
// of the real game screen. The sanitizer build stops at the first overflow or out-of-range conversion
// any of them causes; after each set, an ordinary dice turn must still show the dice and take one tap.
class HostileNumbersTest : public GamePlaySceneTest {
  protected:
    void SetUp() override {
        GamePlaySceneTest::SetUp();
        OpenScreen();
    }
    ludo::ViewObject& SeatView(int seat, const std::string& path) {
        return Board("playerController/Seat" + std::to_string(seat) + "/" + path);
    }
    // `text` with every "@" replaced by `value`.
    static std::string With(std::string text, const std::string& value) {
        for (std::size_t at = text.find('@'); at != std::string::npos;
             at = text.find('@', at + value.size())) {
            text.replace(at, 1, value);
        }
        return text;
    }
    static std::string HostileChairs() {
        std::string out = "[";
        for (int i = 0; i < 4; ++i) {
            const std::string id = UsualPlayer(i);
            out +=
                std::string(i > 0 ? "," : "") + R"({"index":)" + std::to_string(i) +
                R"(,"countScore":@,"autoPlayCount":@,"playerStatus":")" + (i == 2 ? "DiceTurn" : "Active") +
                R"(","playerModel":{"playerId":")" + id +
                R"("},"tokenList":[{"tokenIndex":0,"tokenPosition":@,"tokenScore":@},)"
                R"({"tokenIndex":@,"tokenPosition":3,"tokenScore":@}],"preDefinedStrategyDiceMoves":[@,6]})";
        }
        return out + "]";
    }
    static std::string HostileTable(const std::string& status) {
        return R"("tableStatus":")" + status +
               R"(","gameSessionId":"S-1","diceNumber":@,"roundCompleted":@,"completedTimeInSeconds":@,)"
               R"("playedGameCount":0,"gamePoolPrize":@,"firstToActChairId":@,"lastToActChairId":@,)"
               R"("tableConfig":{"turnTime":@,"playerCount":4,"totalNumberOfWinners":@,"limitValue":@,)"
               R"("betAmount":@,"feeAmount":@,"limit":"TimeLimit","everyWinnerWinningPercentage":[@,@,@]},)"
               R"("customTimer":{"counter":@,"countDown":@},"tableTurnTimer":{"counter":@,"countDown":@},)"
               R"("winnerPlayerList":[{"countScore":"@","winningPosition":@,"winningAmount":@,"playerId":"p-me"}],)"
               R"("tokenMovements":[{"chairIndex":@,"tokenIndex":0,"tokenLastPosition":@,"tokenPosition":@,)"
               R"("tokenScore":@},{"chairIndex":2,"tokenIndex":@,"tokenLastPosition":10,"tokenPosition":@},)"
               R"({"chairIndex":2,"tokenIndex":0,"tokenLastPosition":@,"tokenPosition":5}],"chairs":)" +
               HostileChairs();
    }
    // One game's messages, every number in them `value`.
    std::vector<std::string> HostileGame(const std::string& value) {
        const std::string pool =
            R"("poolPlayerCount":@,"matchingTime":@,"whoLeftGameChairId":@,)"
            R"("template":{"playerCount":4,"betAmount":@,"feeAmount":@,"joinedTimeStamp":@,"kickedTimeStamp":@},)"
            R"("messageModel":{"messageType":"SkipTurn","messageTitle":"t","messageBody":"b"})";
        std::vector<std::string> game;
        for (const char* action :
             {"JoinTemplatePool", "PoolCountUpdate", "WaitingForGame", "GameStart", "TableDetail", "DiceTurn",
              "DiceRolled", "TokenTurn", "TokenPlayed", "InfoMessage", "SeatLeaved", "Result"}) {
            const std::string status = std::string(action) == "WaitingForGame" ? "WaitingForGame" : "Turn";
            std::string text = Message(action, HostileTable(status), pool);
            // The envelope's own server time.
            text.insert(1, R"("et":@,)");
            game.push_back(With(text, value));
        }
        // A stamp of its own, when it is one no table sends: at the top of the range, far ahead of the
        // table's, or before them. It must not stop the next turn. (A stamp a little ahead is a later
        // message as far as anyone can tell.)
        if (value.front() == '-' || value == "9223372036854775807") {
            std::string stamped = Message("DiceRolled", HostileTable("Turn"));
            const std::size_t at = stamped.find(R"("timeStamp":)") + 12;
            stamped.replace(at, stamped.find(',', at) - at, "@");
            game.push_back(With(stamped, value));
        }
        return game;
    }
    std::string OrdinaryDiceTurn() {
        Chairs chairs;
        chairs[2].status = "DiceTurn";
        return TurnMessage("DiceTurn", chairs);
    }
};

TEST_F(HostileNumbersTest, NoNumberBreaksTheScreenAndTheNextDiceTurnStillPlays) {
    const std::vector<std::string> values = {"2147483647", "-2147483648", "9223372036854775807",
                                             "1e308",      "-1e308",      "-5",
                                             "1000",       "-1000",       "3.4e38"};
    int rolls = 0;
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        for (const std::string& text : HostileGame(value)) {
            Receive(text);
            StepFor(0.5, 0.05);
        }
        StepFor(3, 0.05);
        Receive(OrdinaryDiceTurn());
        StepFor(1.2, 0.05);
        ASSERT_TRUE(SeatView(0, "main_dice_Obj").ActiveSelf()) << "the dice of the local player's turn";
        EXPECT_TRUE(Tap(SeatView(0, "main_dice_Obj")));
        Tap(SeatView(0, "main_dice_Obj"));
        EXPECT_EQ(Sent("RollDice"), ++rolls) << "one tap, one roll";
        EXPECT_NE(canvas, nullptr);
    }
}

// The pieces that count with the server's numbers cannot overflow even with a value the state would not
// let through: the seat's turn length, the start count-down's hand-over and the time-left count.
TEST_F(HostileNumbersTest, ThePiecesThatCountCannotOverflowWithUnboundedValues) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    for (const Chair::TimePair& time : {Chair::TimePair{kMax, kMax}, Chair::TimePair{kMin, kMin},
                                        Chair::TimePair{kMax, 0}, Chair::TimePair{kMin, kMax}}) {
        Seat(0).Object().SetActive(true);
        Seat(0).SetData(true, true, false, false, time, 3, nullptr, false);
        StepFor(1, 0.05);
    }
    auto* joining = Find("PlayerJoining").GetComponent<PlayerJoining>();
    for (const std::int32_t countDown : {kMin, kMax, kMin + 1}) {
        joining->GameStartEvent(countDown, "0", false);
        StepFor(1.6, 0.05);
        joining->GameStartEvent_(countDown, "0", false);
        StepFor(0.2, 0.05);
    }
    auto* counter = Find("GamePlayManager/countAndTime_Obj").GetComponent<CountAndTimer>();
    for (const float seconds : {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::max()}) {
        counter->ShowTimer(seconds, true);
        StepFor(0.2, 0.05);
        counter->ShowCount(seconds);
    }
    EXPECT_NE(canvas, nullptr);
}

}  // namespace
}  // namespace scenes_test
