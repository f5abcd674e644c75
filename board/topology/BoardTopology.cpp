#include "board/topology/BoardTopology.h"

namespace ludo {
namespace {

// Seat 0's walk around the ring from its start square, clockwise on the screen: up the left column of the
// bottom arm, out along the lower row of the left arm, across its end, in along its upper row, up the left
// column of the top arm, and so on round the board, ending on the square just before the start.
constexpr std::array<BoardCell, BoardTopology::kRingSquares> BuildRing() {
    std::array<BoardCell, BoardTopology::kRingSquares> ring{};
    int n = 0;
    auto add = [&](int col, int row) { ring[n++] = BoardCell{col, row}; };
    for (int row = 13; row >= 9; --row)
        add(6, row);
    for (int col = 5; col >= 0; --col)
        add(col, 8);
    add(0, 7);
    for (int col = 0; col <= 5; ++col)
        add(col, 6);
    for (int row = 5; row >= 0; --row)
        add(6, row);
    add(7, 0);
    for (int row = 0; row <= 5; ++row)
        add(8, row);
    for (int col = 9; col <= 14; ++col)
        add(col, 6);
    add(14, 7);
    for (int col = 14; col >= 9; --col)
        add(col, 8);
    for (int row = 9; row <= 14; ++row)
        add(8, row);
    add(7, 14);
    add(6, 14);
    return ring;
}

constexpr auto kRing = BuildRing();
static_assert(kRing[BoardTopology::kRingSquares - 1] == BoardCell{6, 14});

constexpr double kCentre = BoardTopology::kGridSize / 2.0;

BoardPoint CellCentre(BoardCell cell) {
    return {cell.col + 0.5, cell.row + 0.5};
}

BoardCell CellOf(BoardPoint point) {
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

}  // namespace

const std::array<BoardCell, BoardTopology::kRingSquares>& BoardTopology::Ring() {
    return kRing;
}

BoardPoint BoardTopology::Turn(BoardPoint point, int quarterTurns) {
    // One quarter turn brings seat 0's bottom-left corner to seat 1's top-left one: (dx, dy) -> (-dy, dx)
    // about the centre, with y pointing down.
    double dx = point.x - kCentre;
    double dy = point.y - kCentre;
    int turns = ((quarterTurns % 4) + 4) % 4;
    for (int i = 0; i < turns; ++i) {
        double nx = -dy;
        dy = dx;
        dx = nx;
    }
    return {kCentre + dx, kCentre + dy};
}

int BoardTopology::RingIndex(int seat, int position) {
    if (!IsValidSeat(seat) || !IsOnRing(position))
        return -1;
    return (seat * kSeatOffset + position) % kRingSquares;
}

bool BoardTopology::IsSafeRingSquare(int ringIndex) {
    if (ringIndex < 0 || ringIndex >= kRingSquares)
        return false;
    int offset = ringIndex % kSeatOffset;
    return offset == 0 || offset == 8;
}

bool BoardTopology::IsSafe(int seat, int position) {
    int ring = RingIndex(seat, position);
    return ring < 0 || IsSafeRingSquare(ring);
}

bool BoardTopology::SameRingSquare(int seatA, int positionA, int seatB, int positionB) {
    int a = RingIndex(seatA, positionA);
    return a >= 0 && a == RingIndex(seatB, positionB);
}

BoardCell BoardTopology::HomeCell(int seat, int position) {
    // Seat 0's home column runs up the middle column of the bottom arm, from just inside the ring's end.
    BoardCell own{7, 13 - (position - kFirstHomePosition)};
    return CellOf(Turn(CellCentre(own), seat));
}

BoardCell BoardTopology::PathCell(int seat, int position) {
    if (!IsValidSeat(seat))
        seat = 0;
    if (IsOnRing(position))
        return kRing[RingIndex(seat, position)];
    if (position >= kFirstHomePosition && position < kFinish)
        return HomeCell(seat, position);
    return CellOf({kCentre, kCentre});
}

BoardPoint BoardTopology::FinishSpot(int seat) {
    // The centroid of the bottom triangle of the centre square, whose corners are (6, 9), (9, 9), (7.5, 7.5).
    return Turn({7.5, 8.5}, IsValidSeat(seat) ? seat : 0);
}

BoardPoint BoardTopology::YardSpot(int seat, int token) {
    // Seat 0's yard is the 6 x 6 corner at the bottom left, its four spots around the corner's centre (3,
    // 12).
    static constexpr BoardPoint kSpots[kTokensPerSeat] = {{2, 11}, {4, 11}, {2, 13}, {4, 13}};
    if (!IsValidToken(token))
        return {kCentre, kCentre};
    return Turn(kSpots[token], IsValidSeat(seat) ? seat : 0);
}

BoardPoint BoardTopology::Place(int seat, int token, int position) {
    if (!IsValidSeat(seat) || !IsValidPosition(position))
        return {kCentre, kCentre};
    if (position == kYard)
        return YardSpot(seat, token);
    if (position == kFinish)
        return FinishSpot(seat);
    return CellCentre(PathCell(seat, position));
}

}  // namespace ludo
