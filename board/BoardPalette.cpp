/*
 * Holds the seat colour table and converts packed colours to engine colours and hex text.
 */
#include "board/BoardPalette.h"

#include <cstdio>

const std::array<BoardPalette::SeatColor, BoardPalette::kSeatColors>& BoardPalette::Seats() {
    static const std::array<SeatColor, kSeatColors> seats = {{
        {"GREEN", "green", 0x2EA84F, 0x8BE3A2, 0x17692F, 0x0E4420},
        {"YELLOW", "yellow", 0xF6C419, 0xFFE57F, 0x9C7300, 0x6B4E00},
        {"BLUE", "blue", 0x1E88E5, 0x8AC6FF, 0x0B4A94, 0x062F61},
        {"RED", "red", 0xE53935, 0xFF8E86, 0x9E1414, 0x690A0A},
    }};
    return seats;
}

ludo::Color BoardPalette::ToColor(Rgb rgb, float alpha) {
    // Each byte is scaled to 0 to 1: 0x2EA84F gives 46/255, 168/255 and 79/255, about 0.18, 0.66
    // and 0.31.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

std::string BoardPalette::Hex(Rgb rgb) {
    // Room for "#", six digits and the terminator; the mask below keeps it to six.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buffer;
}
