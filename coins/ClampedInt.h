#pragma once

#include <cmath>
#include <limits>

// A server number (or a sum worked out from one) as the int a text shows: a value beyond int's
// range reads as its largest or smallest value and NaN as 0, where a plain cast is undefined
// ("1e10" would show -2147483648).
inline int clampedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
