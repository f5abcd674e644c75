/*
 * Turns board points and seat numbers into pixel positions, flipping y because the grid counts
 * downwards and the screen upwards.
 */
#include "scenes/GamePlaySceneLayout.h"

ludo::Vec3 GamePlaySceneLayout::OnBoard(ludo::BoardPoint point) {
    const double middle = ludo::BoardTopology::kGridSize / 2.0;
    return {static_cast<float>((point.x - middle) * kSquare),
            static_cast<float>((middle - point.y) * kSquare), 0};
}

// With 15 squares, the cell in column 0, row 0 lands at (-476, 476).
ludo::Vec3 GamePlaySceneLayout::OnBoard(ludo::BoardCell cell) {
    return OnBoard(ludo::BoardPoint{cell.col + 0.5, cell.row + 0.5});
}

ludo::Vec3 GamePlaySceneLayout::SeatCentre(int seat) {
    return {IsRightSeat(seat) ? kSeatX : -kSeatX, IsTopSeat(seat) ? kTopSeatY : kBottomSeatY, 0};
}
