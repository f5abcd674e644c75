#pragma once

#include <optional>
#include <string_view>

namespace ludo {

// A colour with straight alpha, each channel from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(Color, Color) = default;

    static Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    // Reads "#RRGGBB" or "#RRGGBBAA", the form the rich-text tags and the layouts use.
    static std::optional<Color> FromHex(std::string_view hex);
};

}  // namespace ludo
