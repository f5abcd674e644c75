#pragma once

#include <optional>
#include <string_view>

namespace ludo {

// The standard easing curves. Every curve maps 0 to 0 and 1 to 1; the back curves overshoot between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// The curve a tween uses unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);
// Names as the layouts write them: "Linear", "OutQuad", "InOutBack", ... (case-sensitive).
std::optional<Ease> EaseByName(std::string_view name);

}  // namespace ludo
