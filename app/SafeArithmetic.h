#pragma once

#include <cstdint>

// Arithmetic on numbers from the server that cannot overflow, whatever the values: the table state
// bounds what it takes in, and these keep a value that slips through from turning a sum or a difference
// into undefined behaviour. Results saturate at the ends of their type.
class SafeArithmetic {
  public:
    static std::int32_t Add(std::int32_t a, std::int32_t b);
    static std::int32_t Subtract(std::int32_t a, std::int32_t b);
    static std::int64_t Subtract(std::int64_t a, std::int64_t b);
    // `seconds` kept within 0..max, a number that is none at all (NaN) as 0: a duration that a clock's
    // integer count can hold.
    static double Seconds(double seconds, double max);
};
