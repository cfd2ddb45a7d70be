// The site's reading of numbers in requests: defined for every text, within the bounds asked for.

#include "SiteNumbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Feeds a table of texts to the number reader. A leading blank or sign is accepted, reading stops
// at the first character that is no digit, and text without a number counts as 0. Results are then
// held within the bounds, so "-5" in 0..12 gives 0 and "abc" in 1..12 gives 1.
TEST(SiteNumbersTest, ANumberIsReadWithinItsBoundsWhateverTheText) {
    constexpr long long kMin = std::numeric_limits<long long>::min();
    constexpr long long kMax = std::numeric_limits<long long>::max();
    const struct Case {
        const char* text;
        long long low, high, read;
    } cases[] = {
        {"12", kMin, kMax, 12},
        {" +7", kMin, kMax, 7},
        {"3x", kMin, kMax, 3},
        {"-5", kMin, kMax, -5},
        {"", kMin, kMax, 0},
        {"abc", kMin, kMax, 0},
        {"9223372036854775807", kMin, kMax, kMax},
        {"99999999999999999999", kMin, kMax, kMax},
        {"-99999999999999999999", kMin, kMax, kMin},
        {"99999999999999999999", 0, 12, 12},
        {"-5", 0, 12, 0},
        {"abc", 1, 12, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(site::clampedNumber(c.text, c.low, c.high), c.read) << c.text << " in " << c.low << ".." << c.high;
}

}  // namespace
