/*
 * Checks how a received table state is forced into its legal ranges. One test fills a default
 * response with values beyond their limits beside a few good ones, runs TableStateBounds::Bound on
 * it in place, then reads back both the fields and the captured log. A second pass over the same
 * object shows that a bounded state needs no further change.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "app/GameManager.h"
#include "protocol/TableStateBounds.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "wire/RequestResponseModel.h"

namespace {

using Model = RequestResponseModel;

class TableStateBoundsTest : public ludo::testing::EngineTest {
  protected:
    GameManager& root = Root("GameManager").AddComponent<GameManager>();
};

// Quantities go to the nearest end of their range; a dice face or a chair that does not exist names
// none. Each change leaves a debug line; values in range are left alone.
TEST_F(TableStateBoundsTest, QuantitiesAreKeptInRangeAndNamesOutOfRangeNameNothing) {
    root.isDebug = true;
    ludo::LogCapture log;
    Model::Response state;
    auto& table = *state.responsePacket->tableModel;
    table.diceNumber = 9;
    table.firstToActChairId = 7;
    table.lastToActChairId = 2;
    table.tableTurnTimer->counter = std::numeric_limits<std::int32_t>::max();
    table.tableTurnTimer->countDown = 12;
    table.customTimer->countDown = -3;
    table.gamePoolPrize = -5;
    table.tableConfig->betAmount = 1e308;
    // Infinity is not treated as a very large amount: it becomes 0, while the finite 1e308 above
    // goes down to kMaxAmount.
    table.tableConfig->limitValue = std::numeric_limits<float>::infinity();
    table.tableConfig->everyWinnerWinningPercentage = {150, 30};
    table.chairs[1]->autoPlayCount = 9;
    state.responsePacket->whoLeftGameChairId = -9;

    TableStateBounds::Bound(state);
    EXPECT_EQ(table.diceNumber, 0);
    EXPECT_EQ(table.firstToActChairId, -1);
    EXPECT_EQ(table.lastToActChairId, 2);
    EXPECT_EQ(table.tableTurnTimer->counter, TableStateBounds::kMaxSeconds);
    EXPECT_EQ(table.tableTurnTimer->countDown, 12);
    EXPECT_EQ(table.customTimer->countDown, 0);
    EXPECT_EQ(table.gamePoolPrize, 0);
    EXPECT_EQ(table.tableConfig->betAmount, TableStateBounds::kMaxAmount);
    EXPECT_EQ(table.tableConfig->limitValue, 0) << "no number at all";
    EXPECT_EQ(table.tableConfig->everyWinnerWinningPercentage, (std::vector<float>{100, 30}));
    EXPECT_EQ(table.chairs[1]->autoPlayCount, 3);
    EXPECT_EQ(state.responsePacket->whoLeftGameChairId, -1);
    EXPECT_EQ(log.CountStartingWith("A dice value outside 0 to 6 was read as 0: 9"), 1u);
    EXPECT_EQ(log.CountStartingWith("A turn timer counter outside 0 to 86400 was read as 86400"), 1u);
    // The ten are the dice, the first actor, two timer values, the prize, the bet, the limit, one
    // percentage (150, not 30), the auto-play count and the chair that left. The values 2, 12 and
    // 30 add no line.
    EXPECT_EQ(log.CountStartingWith("A "), 10u) << "one line per change";

    TableStateBounds::Bound(state);
    EXPECT_EQ(log.CountStartingWith("A "), 10u) << "a bounded state stays as it is";
}

}  // namespace
