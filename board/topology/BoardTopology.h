#pragma once

#include <array>

namespace ludo {

// A point on the board in square units: the board is a 15 x 15 grid, x grows to the right and y downwards,
// and square (col, row) covers [col, col + 1] x [row, row + 1], so its centre is (col + 0.5, row + 0.5).
struct BoardPoint {
    double x = 0;
    double y = 0;

    friend bool operator==(BoardPoint, BoardPoint) = default;
};

// A square of the 15 x 15 grid.
struct BoardCell {
    int col = 0;
    int row = 0;

    friend bool operator==(BoardCell, BoardCell) = default;
};

// The one description of the board's squares, shared by the client that draws them and the server whose
// capture rule uses them, so that the two cannot disagree. Seats are board seats in the server's circular
// chair order: seat k's start square lies 13 k ring squares after seat 0's, and everything about seat k is
// seat 0's geometry turned by k quarter turns about the centre (seat 0 bottom left, then top left, top right
// and bottom right: tokens travel clockwise on the screen). A position is the server's token position: -1 in
// the yard, 0 to 50 along the shared ring starting at the seat's start square, 51 to 55 up the seat's home
// column, 56 the finish.
class BoardTopology {
  public:
    static constexpr int kSeats = 4;
    static constexpr int kTokensPerSeat = 4;
    static constexpr int kGridSize = 15;
    static constexpr int kRingSquares = 52;
    static constexpr int kSeatOffset = 13;
    static constexpr int kYard = -1;
    static constexpr int kLastRingPosition = 50;
    static constexpr int kFirstHomePosition = 51;
    static constexpr int kFinish = 56;
    static constexpr int kPathLength = 57;

    static bool IsValidSeat(int seat) { return seat >= 0 && seat < kSeats; }
    static bool IsValidToken(int token) { return token >= 0 && token < kTokensPerSeat; }
    static bool IsValidPosition(int position) { return position >= kYard && position <= kFinish; }
    static bool IsOnRing(int position) { return position >= 0 && position <= kLastRingPosition; }

    // The shared ring square (0..51, counted from seat 0's start square) under a seat's position, or -1 when
    // the position is off the ring (yard, home column, finish) or the seat or position is out of range.
    static int RingIndex(int seat, int position);

    // Safe squares: each seat's start square and the star square 8 squares after it. Nobody is captured
    // there.
    static bool IsSafeRingSquare(int ringIndex);
    // True for a position that cannot be captured: off the ring, or on a safe ring square.
    static bool IsSafe(int seat, int position);

    // True when two tokens of different seats stand on the same ring square.
    static bool SameRingSquare(int seatA, int positionA, int seatB, int positionB);

    // The grid square of a path position 0..55 of a seat. The finish (56) and the yard have no grid square:
    // use Place for them.
    static BoardCell PathCell(int seat, int position);
    // Where a token of the seat is drawn, in square units: the centre of its path square, the seat's finish
    // spot in the centre triangle, or its yard spot for the yard (-1). Out-of-range input gives the centre.
    static BoardPoint Place(int seat, int token, int position);
    // The seat's yard spot for one of its tokens.
    static BoardPoint YardSpot(int seat, int token);
    // The seat's finish spot, the centre of its triangle in the middle of the board.
    static BoardPoint FinishSpot(int seat);
    // The ring squares in ring order, seat 0's start square first.
    static const std::array<BoardCell, kRingSquares>& Ring();
    // The home column of seat 0 (positions 51..55); other seats' columns are these turned.
    static BoardCell HomeCell(int seat, int position);

    // Turns a point of seat 0's geometry by `quarterTurns` quarter turns in the seats' order.
    static BoardPoint Turn(BoardPoint point, int quarterTurns);
};

}  // namespace ludo
