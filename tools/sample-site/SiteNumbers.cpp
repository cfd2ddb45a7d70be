/*
 * Parses with from_chars, which reports failure through an error code instead of throwing, then
 * clamps. Callers must keep low <= high, as std::clamp requires.
 */
#include "SiteNumbers.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace site {

long long clampedNumber(std::string_view text, long long low, long long high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        // On overflow value stays untouched, so the sign picks the bound.
        value = text.front() == '-' ? low : high;
    } else if (error != std::errc()) {
        value = 0;
    }
    return std::clamp(value, low, high);
}

}  // namespace site
