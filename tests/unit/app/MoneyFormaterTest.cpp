#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/MoneyFormater.h"

namespace {

struct Case {
    double amount;
    const char* text;
};

class MoneyFormaterTest : public ::testing::TestWithParam<Case> {};

TEST_P(MoneyFormaterTest, GivesTheDisplayText) {
    EXPECT_EQ(MoneyFormater::Converter(GetParam().amount), GetParam().text) << GetParam().amount;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyFormaterTest,
    ::testing::Values(
        // Below a million: the amount itself with two decimals, no grouping and no thousands suffix.
        Case{0, "0.00"}, Case{25, "25.00"}, Case{2500, "2500.00"}, Case{999999, "999999.00"},
        Case{999999.994, "999999.99"}, Case{0.5, "0.50"},
        // The suffix is chosen on the amount before rounding, so this stays below the M form.
        Case{999999.995, "1000000.00"},
        // Suffixes from a million up, each one at its threshold and between.
        Case{1000000, "1.00M"}, Case{1234567, "1.23M"}, Case{999994999, "999.99M"}, Case{2.5e9, "2.50B"},
        Case{1e12, "1.00T"}, Case{7.126e13, "71.26T"}, Case{1e15, "1.00Q"}, Case{1.5e18, "1500.00Q"},
        // Halves round away from zero on the amount as written, not on its binary value.
        Case{0.125, "0.13"}, Case{2.675, "2.68"}, Case{1.005, "1.01"}, Case{0.995, "1.00"},
        Case{99.995, "100.00"}, Case{0.004, "0.00"}, Case{1235000, "1.24M"},
        // Negative amounts never take a suffix.
        Case{-1500, "-1500.00"}, Case{-2.675, "-2.68"}, Case{-2e9, "-2000000000.00"}, Case{-0.001, "0.00"},
        // Far beyond any amount: the digits stay whole.
        Case{1e30, "1000000000000000.00Q"}, Case{std::numeric_limits<double>::infinity(), "infQ"}));

}  // namespace
