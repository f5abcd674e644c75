#pragma once

#include <cstdint>
#include <vector>

namespace ludo {

// A decoded picture in memory: rows of 8-bit RGBA pixels, top row first. Image and raw image views
// show pictures; downloads and screen captures produce them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace ludo
