/*
 * Pins the text numberText gives for numbers: integers in full, and floating values as the
 * shortest text that reads back as the same value. Tables and limit values mark where the notation
 * changes and where rounding shows.
 */
#include "platform/foundation/format/NumberText.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

using fnd::numberText;

TEST(NumberTextTest, IntegersAndBooleansInFull) {
    EXPECT_EQ(numberText(0), "0");
    EXPECT_EQ(numberText(12), "12");
    EXPECT_EQ(numberText(-7), "-7");
    EXPECT_EQ(numberText(1234567890123L), "1234567890123");
    EXPECT_EQ(numberText(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(numberText(ULLONG_MAX), "18446744073709551615");
    // An unsigned char prints as a number, not as the character with that code.
    EXPECT_EQ(numberText(static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(numberText(true), "1");
    EXPECT_EQ(numberText(false), "0");
}

TEST(NumberTextTest, FloatingValuesAsShortestRoundTripText) {
    // Plain digits hold from 0.000001 up to below 1e21; outside that range the exponent form takes
    // over, with at least two exponent digits. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so it prints as 2^53.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {0.1, "0.1"},
        {12.0, "12"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456.789, "123456.789"},
        {1234567890123.0, "1234567890123"},
        {9007199254740993.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {1.5e20, "150000000000000000000"},
        {1e21, "1e+21"},
        {-1.25e21, "-1.25e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {1.5e-7, "1.5e-07"},
        {1e-7, "1e-07"},
        {1e-8, "1e-08"},
        {1.25e-10, "1.25e-10"},
        {5e-324, "5e-324"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.text;
        // NaN never equals itself, so only finite values are read back.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(std::strtod(numberText(c.value).c_str(), nullptr), c.value) << c.text;
        }
    }
}

TEST(NumberTextTest, SinglePrecisionUsesItsOwnShortestText) {
    // Widened to double first, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(numberText(0.1f), "0.1");
    EXPECT_EQ(numberText(3.14f), "3.14");
    // 2^24 + 1 does not fit a float and becomes 2^24.
    EXPECT_EQ(numberText(16777217.0f), "16777216");
}
