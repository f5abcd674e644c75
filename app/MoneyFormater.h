#pragma once

#include <string>

// The display text of an amount (without the currency sign, which the screens put in front): two
// decimals, with the suffixes M, B, T and Q from a million up and no grouping below.
//
// Rounding: the amount is first taken to 15 significant decimal digits (what a double holds of an
// amount as it was written), then rounded half away from zero to two decimals. So 2.675 and 0.125 show
// as 2.68 and 0.13, the way people round money, instead of 2.67 and 0.12 that rounding the binary value
// (half to even) would show. The decimal separator is always a point, whatever the locale, because
// the screens and the web lobby show the same amounts side by side. A negative amount that rounds to
// zero shows as "0.00"; infinities and NaN show as "inf", "-inf" and "nan" (with the suffix their test
// gives), which no server amount is.
class MoneyFormater {
  public:
    static std::string Converter(double amount);

  private:
    static std::string TwoDecimals(double value);
};
