/*
 * Turns numbers into their description text without using the locale. Integers go straight through
 * to_chars; floating values are first written in scientific form, then layOut takes the digits and
 * exponent apart and places the decimal point itself.
 */
#include "platform/foundation/format/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace fnd {

namespace {

// Plain decimals for exponents in [kLowestPlainExponent, kHighestPlainExponent].
constexpr int kLowestPlainExponent = -6;
constexpr int kHighestPlainExponent = 20;

// Lays out the shortest round-trip digits of a finite, non-zero value. `scientific`
// is what to_chars writes in scientific form, e.g. "-1.25e+20".
std::string layOut(std::string_view scientific) {
    std::string text;
    if (scientific.front() == '-') {
        text.push_back('-');
        scientific.remove_prefix(1);
    }
    const auto e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    // from_chars does not accept a leading '+', which to_chars writes for exponents of zero and
    // above.
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) {
        text.push_back(digits.front());
        if (count > 1) {
            text.push_back('.');
            text.append(digits, 1);
        }
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) text.push_back('0');
        text += std::to_string(magnitude);
    } else if (exponent >= count - 1) {
        // The digits end at or before the units place, so zeros fill the gap: "1.5e+03" has digits
        // "15" and exponent 3, which adds two zeros and gives "1500".
        text += digits;
        text.append(static_cast<size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        // The point falls inside the digits: "1.25e+01" keeps two whole digits and gives "12.5".
        const auto wholeDigits = static_cast<size_t>(exponent) + 1;
        text.append(digits, 0, wholeDigits);
        text.push_back('.');
        text.append(digits, wholeDigits);
    } else {
        // "2.5e-03" puts two zeros after the point and gives "0.0025".
        text += "0.";
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

template <std::floating_point T>
std::string floatingText(T value) {
    // NaN and infinity must leave here, since their text has no exponent for layOut to split off.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // The value keeps its own type, so the float 0.1f needs only the digits "0.1"; widened to
    // double first, it would show many more.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    return layOut(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

template <std::integral T>
std::string integerText(T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string numberText(long long value) { return integerText(value); }
std::string numberText(unsigned long long value) { return integerText(value); }
std::string numberText(double value) { return floatingText(value); }
std::string numberText(float value) { return floatingText(value); }

}  // namespace fnd
