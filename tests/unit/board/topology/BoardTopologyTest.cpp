/*
 * Checks the board geometry as pure functions of seat and position, with no scene: the 52-square
 * ring, the four paths with their home columns, the yards, and the rules for shared and safe
 * squares. Position -1 is the yard, 0 to 50 lie on the ring, 51 to 55 in the seat's home column,
 * and 56 is the finish.
 */
#include "board/topology/BoardTopology.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace ludo {
namespace {

using T = BoardTopology;

bool InCentre(BoardPoint p) {
    return p.x > 6 && p.x < 9 && p.y > 6 && p.y < 9;
}
// The middle 3 by 3 block belongs to neither arm: cell (7, 7) fails both tests.
bool InArm(BoardCell c) {
    bool vertical = c.col >= 6 && c.col <= 8 && (c.row <= 5 || c.row >= 9);
    bool horizontal = c.row >= 6 && c.row <= 8 && (c.col <= 5 || c.col >= 9);
    return vertical || horizontal;
}
// Neighbouring squares touch along a side, or at a corner where the track turns round the centre square.
int Distance(BoardCell a, BoardCell b) {
    // The larger of the two differences, so a diagonal neighbour also counts as 1 and the same
    // cell as 0.
    return std::max(std::abs(a.col - b.col), std::abs(a.row - b.row));
}

TEST(BoardTopology, RingIsOneClosedWalkOverTheArms) {
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < T::kRingSquares; ++i) {
        BoardCell cell = T::Ring()[i];
        EXPECT_TRUE(InArm(cell)) << i;
        // The modulo compares the last square with the first, which closes the ring.
        EXPECT_EQ(Distance(cell, T::Ring()[(i + 1) % T::kRingSquares]), 1) << i;
        seen.insert({cell.col, cell.row});
    }
    EXPECT_EQ(seen.size(), 52u);
}

TEST(BoardTopology, EveryPathStepsSquareBySquareIntoItsOwnHomeColumn) {
    std::set<std::pair<int, int>> homeCells;
    for (int seat = 0; seat < T::kSeats; ++seat) {
        EXPECT_EQ(T::RingIndex(seat, 0), seat * 13);
        // Stops at the pair 54 and 55; the finish is a point in the centre, not a square, and is
        // checked separately below.
        for (int p = 0; p < 55; ++p)
            EXPECT_EQ(Distance(T::PathCell(seat, p), T::PathCell(seat, p + 1)), 1);
        for (int p = 51; p <= 55; ++p) {
            EXPECT_EQ(T::RingIndex(seat, p), -1);
            homeCells.insert({T::PathCell(seat, p).col, T::PathCell(seat, p).row});
        }
        EXPECT_TRUE(InCentre(T::FinishSpot(seat)));
    }
    // Twenty home squares, none of them on the ring.
    EXPECT_EQ(homeCells.size(), 20u);
    for (BoardCell c : T::Ring())
        EXPECT_EQ(homeCells.count({c.col, c.row}), 0u);
}

TEST(BoardTopology, SeatsFollowClockwiseFromTheBottomLeft) {
    struct Case {
        int seat;
        BoardCell start;
        BoardCell firstHome;
        double yardX, yardY;  // the yard corner's centre
    };
    // Rows grow downwards, so the bottom left seat has its yard at y 12. A yard spot may lie up to
    // 1 from the centre on each axis.
    const Case cases[] = {
        {0, {6, 13}, {7, 13}, 3, 12},
        {1, {1, 6}, {1, 7}, 3, 3},
        {2, {8, 1}, {7, 1}, 12, 3},
        {3, {13, 8}, {13, 7}, 12, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::PathCell(c.seat, 0), c.start) << c.seat;
        EXPECT_EQ(T::PathCell(c.seat, 51), c.firstHome) << c.seat;
        for (int token = 0; token < 4; ++token) {
            BoardPoint spot = T::YardSpot(c.seat, token);
            EXPECT_LE(std::abs(spot.x - c.yardX), 1.0) << c.seat;
            EXPECT_LE(std::abs(spot.y - c.yardY), 1.0) << c.seat;
        }
    }
}

TEST(BoardTopology, SharedSquaresSafeSquaresAndOutOfRangeInput) {
    // Seat 1's start is seat 0's thirteenth step; the last ring step of seat 0 is just before its start.
    EXPECT_TRUE(T::SameRingSquare(0, 13, 1, 0));
    // 39 + 50 = 89, less one round of 52, is 37, and 26 + 11 is 37 too.
    EXPECT_TRUE(T::SameRingSquare(3, 50, 2, 11));
    // Position 51 is in the home column. Adding up alone would give 51 for both (0 + 51 and 13 +
    // 38) and wrongly match.
    EXPECT_FALSE(T::SameRingSquare(0, 51, 1, 38));
    EXPECT_FALSE(T::SameRingSquare(0, -1, 1, -1));
    // The four start squares and the squares eight steps after each.
    for (int ring : {0, 8, 13, 21, 26, 34, 39, 47})
        EXPECT_TRUE(T::IsSafeRingSquare(ring)) << ring;
    for (int ring : {1, 7, 9, 12, 14, 51, -1, 52})
        EXPECT_FALSE(T::IsSafeRingSquare(ring)) << ring;
    EXPECT_TRUE(T::IsSafe(0, -1));
    EXPECT_TRUE(T::IsSafe(0, 53));
    EXPECT_FALSE(T::IsSafe(2, 5));
    EXPECT_EQ(T::RingIndex(4, 0), -1);
    EXPECT_EQ(T::RingIndex(0, 57), -1);
    // A position or token index out of range still yields a point, in the centre.
    EXPECT_TRUE(InCentre(T::Place(0, 0, 99)));
    EXPECT_TRUE(InCentre(T::Place(0, 7, -1)));
}

}  // namespace
}  // namespace ludo
