#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Color.h"

// The colours of the game screen in one table: the four seat colours, in the order GREEN, YELLOW, BLUE,
// RED, each with the shades the seats and the art use, and the neutral colours of the board and the
// screen. The seats are painted from it and the art under assets/ is generated from it, so that a token
// on the screen and the corner of its colour on the board always match.
class BoardPalette {
  public:
    // A colour as 0xRRGGBB, the form both the engine's colours and the art's hex texts are made from.
    using Rgb = std::uint32_t;

    struct SeatColor {
        // The name the account record uses ("GREEN") and the stem of the colour's sprite names ("green").
        const char* name;
        const char* key;
        Rgb base;
        // The light shade flashes the squares; the dark one paints the seat panel.
        Rgb lite;
        Rgb dark;
        // The deepest shade outlines the tokens and the art.
        Rgb deep;
    };

    static constexpr int kSeatColors = 4;

    static const std::array<SeatColor, kSeatColors>& Seats();

    // Neutral colours of the art.
    static constexpr Rgb kScreenTop = 0x2B1B6B;
    static constexpr Rgb kScreenBottom = 0x120B33;
    static constexpr Rgb kBoardFrame = 0x6D3F1E;
    static constexpr Rgb kBoardFrameLight = 0xA8673A;
    static constexpr Rgb kBoardSurface = 0xFFFBF2;
    static constexpr Rgb kGridLine = 0x4A3B2C;
    static constexpr Rgb kGold = 0xFBC02D;
    static constexpr Rgb kGoldDeep = 0xC77C02;
    static constexpr Rgb kInk = 0x26203A;
    static constexpr Rgb kPanel = 0xFFFFFF;
    static constexpr Rgb kPanelShade = 0xE6E1F2;
    static constexpr Rgb kDanger = 0xE53935;

    // The turn timers' steps (green, then #FFEB04 yellow, then red), as the engine colours them.
    static constexpr ludo::Color kTimerGreen{0, 1, 0, 1};
    static constexpr ludo::Color kTimerYellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr ludo::Color kTimerRed{1, 0, 0, 1};

    static ludo::Color ToColor(Rgb rgb, float alpha = 1);
    // "#RRGGBB".
    static std::string Hex(Rgb rgb);
};
