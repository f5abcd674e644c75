#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/SafeArithmetic.h"

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// The sanitizer build stops on a signed overflow: every case here is one the plain operators would hit.
TEST(SafeArithmeticTest, SumsAndDifferencesSaturateAtTheEndsOfTheirType) {
    struct Case32 {
        std::int32_t a, b, sum, difference;
    };
    for (const Case32& c : {Case32{kMax32, 1, kMax32, kMax32 - 1}, Case32{kMin32, -1, kMin32, kMin32 + 1},
                            Case32{kMax32, kMax32, kMax32, 0}, Case32{kMin32, kMax32, -1, kMin32},
                            Case32{10, 20, 30, -10}, Case32{0, kMin32, kMin32, kMax32}}) {
        EXPECT_EQ(SafeArithmetic::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SafeArithmetic::Subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(SafeArithmetic::Subtract(kMax64, kMin64), kMax64);
    EXPECT_EQ(SafeArithmetic::Subtract(kMin64, kMax64), kMin64);
    EXPECT_EQ(SafeArithmetic::Subtract(std::int64_t{5}, std::int64_t{7}), -2);
}

TEST(SafeArithmeticTest, SecondsStayWithinWhatAClockCanCount) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SafeArithmetic::Seconds(1e308, 100), 100);
    EXPECT_EQ(SafeArithmetic::Seconds(inf, 100), 100);
    EXPECT_EQ(SafeArithmetic::Seconds(-inf, 100), 0);
    EXPECT_EQ(SafeArithmetic::Seconds(std::numeric_limits<double>::quiet_NaN(), 100), 0);
    EXPECT_EQ(SafeArithmetic::Seconds(12.5, 100), 12.5);
}

}  // namespace
