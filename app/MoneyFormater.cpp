/*
 * Picks a suffix by size, scales the amount, and rounds it on its decimal digits as text instead
 * of in binary. The suffix is chosen before the rounding, so 999999.999 shows as 1000000.00 and
 * not as 1.00M. Negative amounts fail each threshold and are written out in full without a suffix.
 */
#include "app/MoneyFormater.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string MoneyFormater::Converter(double amount) {
    if (amount >= 1e15) {
        return TwoDecimals(amount / 1e15) + "Q";
    }
    if (amount >= 1e12) {
        return TwoDecimals(amount / 1e12) + "T";
    }
    if (amount >= 1e9) {
        return TwoDecimals(amount / 1e9) + "B";
    }
    if (amount >= 1e6) {
        return TwoDecimals(amount / 1e6) + "M";
    }
    return TwoDecimals(amount);
}

std::string MoneyFormater::TwoDecimals(double value) {
    if (!std::isfinite(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // "d.dddddddddddddde+XX": the 15 significant digits and the decimal exponent of the magnitude.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string scientific = buffer;
    // Index 1 holds the decimal separator and is skipped, so a locale's comma does not get in.
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 14);
    // Exponent plus one is the number of digits before the point: 2.675 gives 1, while 0.05 has
    // exponent -2 and gives -1, which puts one zero in front of its digits.
    const int integerDigits = std::atoi(scientific.c_str() + scientific.find('e') + 1) + 1;

    std::string integer;
    std::string fraction;
    if (integerDigits <= 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    } else if (integerDigits >= static_cast<int>(digits.size())) {
        integer = digits + std::string(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    } else {
        integer = digits.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    }
    // Two decimals are kept and the third decides the rounding, so three must exist.
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');

    // Integer digits and the two kept decimals as one number, plus one in the last place when the
    // first dropped digit is 5 or more.
    std::string kept = integer + fraction.substr(0, 2);
    if (fraction[2] >= '5') {
        std::size_t at = kept.size();
        // Carries through trailing nines: 9.995 keeps 999, which becomes 000 and then 1000, shown
        // as 10.00.
        while (at > 0 && kept[at - 1] == '9') {
            kept[--at] = '0';
        }
        if (at == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[at - 1];
        }
    }
    const std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero) ? "-" + text : text;
}
