/*
 * Parses hex digits two at a time into channels, giving no colour at all if the length or a digit
 * is wrong.
 */
#include "platform/engine/Color.h"

#include <charconv>

namespace ludo {

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1 for the six-digit form: "#FF8000" gives 1, 128/255, 0, 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        const char* first = hex.data() + i * 2;
        auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // "1G" parses without error but stops after one digit, so the end is checked too.
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace ludo
