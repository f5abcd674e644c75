/*
 * Keeps a number within its bounds and tells listeners only when the stored value changes.
 */
#include "platform/engine/Slider.h"

#include <algorithm>
#include <cmath>

namespace ludo {

void Slider::SetValue(float value, bool notify) {
    // std::clamp needs its bounds in order, so swapped minimum and maximum are accepted.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    if (wholeNumbers) {
        value = std::round(value);
    }
    if (value == value_) {
        return;
    }
    value_ = value;
    if (notify) {
        listeners_.Notify(value);
    }
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

}  // namespace ludo
