/*
 * Computes with overflow-checking builtins and, on overflow, replaces the wrapped result with the
 * type's limit on the side the second operand points to.
 */
#include "app/SafeArithmetic.h"

#include <cmath>
#include <limits>

namespace {

template <class Int>
Int Saturated(bool overflowed, Int result, bool towardsMax) {
    if (!overflowed) {
        return result;
    }
    return towardsMax ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace

std::int32_t SafeArithmetic::Add(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    const bool overflowed = __builtin_add_overflow(a, b, &sum);
    // A sum overflows only when both operands have the same sign, so b alone tells the side:
    // 2147483647 + 1 gives the maximum.
    return Saturated(overflowed, sum, b > 0);
}

std::int32_t SafeArithmetic::Subtract(std::int32_t a, std::int32_t b) {
    std::int32_t difference = 0;
    const bool overflowed = __builtin_sub_overflow(a, b, &difference);
    // Taking away a negative number can overflow only upwards, a positive one only downwards.
    return Saturated(overflowed, difference, b < 0);
}

std::int64_t SafeArithmetic::Subtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    const bool overflowed = __builtin_sub_overflow(a, b, &difference);
    return Saturated(overflowed, difference, b < 0);
}

double SafeArithmetic::Seconds(double seconds, double max) {
    if (std::isnan(seconds) || seconds < 0) {
        return 0;
    }
    return seconds > max ? max : seconds;
}
