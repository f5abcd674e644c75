#pragma once

#include "board/topology/BoardTopology.h"
#include "platform/engine/Vector.h"

// Where the game screen's parts sit on a 1080 x 1920 portrait screen. The screen's origin is its bottom
// left corner with y upwards; the scene's top object sits at the screen's centre, and every position
// below it is in pixels from there. A board point (in squares, y downwards, from the board topology)
// becomes a position from the board's centre.
class GamePlaySceneLayout {
  public:
    static constexpr float kScreenWidth = 1080;
    static constexpr float kScreenHeight = 1920;
    static constexpr ludo::Vec3 kScreenCentre{kScreenWidth / 2, kScreenHeight / 2, 0};

    // The board: 15 squares of 68 pixels inside an 18 pixel frame.
    static constexpr float kSquare = 68;
    static constexpr float kBoardFrame = 18;
    static constexpr float kBoardArt = ludo::BoardTopology::kGridSize * kSquare + 2 * kBoardFrame;
    static constexpr ludo::Vec3 kBoardCentre{0, 6, 0};

    // A token: the layout of a square lines tokens up by this width, so that several on one square
    // overlap; the picture itself is larger.
    static constexpr float kTokenSlot = 24;
    // Tokens on one square fan out a slot and this gap apart, within this width.
    static constexpr float kTokenFanGap = 18;
    static constexpr float kTokenFanWidth = 138;
    static constexpr float kTokenPicture = 60;
    static constexpr float kYardSpot = 64;

    // The seat panels around the board, and the local player's big dice and timer bar below it.
    static constexpr float kSeatWidth = 500;
    static constexpr float kSeatHeight = 180;
    static constexpr float kSeatX = 272;
    static constexpr float kTopSeatY = 640;
    static constexpr float kBottomSeatY = -628;
    // The row under the bottom seats: the big dice under the player's own seat, the coming dice of the
    // strategy mode beside it, and the turn's time along the bottom edge.
    static constexpr ludo::Vec3 kMainDice{-272, -818, 0};
    static constexpr float kMainDiceSize = 150;
    static constexpr ludo::Vec3 kMainTimerBar{0, -930, 0};
    static constexpr ludo::Vec2 kMainTimerBarSize{1000, 22};
    static constexpr ludo::Vec3 kStrategyStrip{272, -818, 0};
    static constexpr ludo::Vec2 kStrategyStripSize{480, 110};

    // The top of the screen: the buttons, the prize lines and the mode counter.
    static constexpr float kTopBarY = 908;
    static constexpr ludo::Vec3 kPrizePanel{-272, 796, 0};
    static constexpr ludo::Vec3 kCounter{272, 796, 0};

    // A point of the board grid as a position from the board's centre.
    static ludo::Vec3 OnBoard(ludo::BoardPoint point);
    // The centre of a grid square.
    static ludo::Vec3 OnBoard(ludo::BoardCell cell);
    // Board seat k's panel: 0 bottom left, 1 top left, 2 top right, 3 bottom right, like its corner of
    // the board.
    static ludo::Vec3 SeatCentre(int seat);
    static bool IsRightSeat(int seat) { return seat == 2 || seat == 3; }
    static bool IsTopSeat(int seat) { return seat == 1 || seat == 2; }
};
