#pragma once

#include <string_view>

namespace site {

// The whole number a request's text starts with (leading blanks and a "+" skipped), within
// [low, high]: a number beyond that range, or beyond what a long long holds, reads as the nearer
// bound; a text without digits reads as 0 (brought within the bounds too).
long long clampedNumber(std::string_view text, long long low, long long high);

}  // namespace site
