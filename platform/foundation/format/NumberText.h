#pragma once

#include <concepts>
#include <string>

namespace fnd {

// The text a number object shows as its description:
//   integers in full decimal (1234567890123 -> "1234567890123");
//   booleans as "1" and "0";
//   floating values as the shortest text that reads back to the same value
//   (1.5 -> "1.5", 0.1 -> "0.1", 12.0 -> "12", -0.0 -> "-0"), written out in plain
//   decimals while the decimal exponent is from -6 to 20 (1e20 ->
//   "100000000000000000000", 0.000001 -> "0.000001") and with a two-digit or longer
//   exponent outside (1e21 -> "1e+21", 1e-7 -> "1e-07"); "nan", "inf" and "-inf".
std::string numberText(long long value);
std::string numberText(unsigned long long value);
std::string numberText(double value);
std::string numberText(float value);

inline std::string numberText(bool value) { return value ? "1" : "0"; }

template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, long long> && !std::same_as<T, unsigned long long>)
std::string numberText(T value) {
    if constexpr (std::is_signed_v<T>) {
        return numberText(static_cast<long long>(value));
    } else {
        return numberText(static_cast<unsigned long long>(value));
    }
}

inline std::string numberText(long double value) { return numberText(static_cast<double>(value)); }

}  // namespace fnd
