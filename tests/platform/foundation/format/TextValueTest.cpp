/*
 * Pins how loosely written text is read as a number or a flag. The readers skip leading white
 * space, including the Unicode spaces in the tables, take the longest number at the start and
 * ignore the rest; text without one gives zero or false, not an error. Out-of-range numbers go to
 * the limit of the type, or to infinity for floating types.
 */
#include "platform/foundation/format/TextValue.h"

#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

TEST(TextValueTest, IntegerReadingTakesTheLeadingNumber) {
    // Only decimal digits after at most one sign count, so "0x1A" gives 0, "1e3" gives 1 and "- 3"
    // gives 0. The space literals are split because a hex escape would swallow a following digit
    // such as the 8.
    const struct {
        std::string text;
        long long value;
    } cases[] = {
        {"12abc", 12},
        {"  -7", -7},
        {"+5", 5},
        {"\t\n 42 ", 42},
        {"\xC2\xA0" "8", 8},          // no-break space
        {"\xE3\x80\x80" "9分钟", 9},  // ideographic space
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"3.9", 3},
        {"-3.9", -3},
        {"0x1A", 0},
        {"1e3", 1},
        {"0012", 12},
        {"9223372036854775807", LLONG_MAX},
        {"9223372036854775808", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"-99999999999999999999999", LLONG_MIN},
        {"12中文", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::textLongLongValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(fnd::textIntegerValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TextValueTest, IntReadingClampsToThirtyTwoBits) {
    EXPECT_EQ(fnd::textIntValue("2147483647"), INT_MAX);
    // One above the 32-bit maximum stays at the maximum; wrapping would turn it negative.
    EXPECT_EQ(fnd::textIntValue("2147483648"), INT_MAX);
    EXPECT_EQ(fnd::textIntValue("-2147483648"), INT_MIN);
    EXPECT_EQ(fnd::textIntValue("-3000000000"), INT_MIN);
    EXPECT_EQ(fnd::textIntValue("1234567890123"), INT_MAX);
    EXPECT_EQ(fnd::textIntValue(" 77分钟"), 77);
}

TEST(TextValueTest, FloatingReadingTakesTheLeadingNumber) {
    const double inf = INFINITY;
    // An exponent counts only when digits follow it, so "1e+" is 1 and "2.5e-" is 2.5. Unlike
    // strtod, "inf", "nan" and hexadecimal text are not numbers here. "1e400" overflows to
    // infinity and "1e-400" underflows to 0.
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"3.5kg", 3.5},
        {"", 0},
        {"abc", 0},
        {"  -2.25", -2.25},
        {"+.5", 0.5},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"1e3", 1000},
        {"1E-2x", 0.01},
        {"1e", 1},
        {"1e+", 1},
        {"2.5e-", 2.5},
        {"12,5", 12},
        {"inf", 0},
        {"nan", 0},
        {"0x10", 0},
        {"9.97", 9.97},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"0.000000000000000000000000000000000000000000000000000000000000001", 1e-63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::textDoubleValue(c.text), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(fnd::textFloatValue("3.14"), 3.14f);
    // 1e39 fits a double but is beyond the largest float, about 3.4e38.
    EXPECT_EQ(fnd::textFloatValue("1e39"), INFINITY);
    EXPECT_EQ(fnd::textFloatValue("-1e39"), -INFINITY);
}

TEST(TextValueTest, BooleanReadingLooksAtTheFirstSignificantCharacter) {
    // After white space, a sign and zeros, the next character decides: Y, T or a digit 1 to 9
    // means true. "00y" is therefore true, while "0.5" is false because the point comes next,
    // although its number is not zero.
    const struct {
        std::string text;
        bool value;
    } cases[] = {
        {"YES", true},  {"yes", true},   {"true", true},  {"T", true},    {"1", true},
        {"9", true},    {"  y", true},   {"+1", true},    {"-1", true},   {"007", true},
        {"00y", true},  {"1abc", true},  {"NO", false},   {"no", false},  {"false", false},
        {"0", false},   {"", false},     {"  ", false},   {"-0", false},  {"0.5", false},
        {"abc", false}, {"是", false},   {"000", false},  {"+", false},   {"\t0\n", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::textBoolValue(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TextValueTest, BeginsWithNumber) {
    EXPECT_TRUE(fnd::textBeginsWithNumber("12abc"));
    // A digit after the point is enough, while a sign or a point alone is not a number. This tells
    // "0" from "abc", which both read as 0.
    EXPECT_TRUE(fnd::textBeginsWithNumber("  -.5"));
    EXPECT_TRUE(fnd::textBeginsWithNumber("\xE3\x80\x80" "3"));
    EXPECT_FALSE(fnd::textBeginsWithNumber("abc"));
    EXPECT_FALSE(fnd::textBeginsWithNumber("-"));
    EXPECT_FALSE(fnd::textBeginsWithNumber("."));
    EXPECT_FALSE(fnd::textBeginsWithNumber(""));
}
