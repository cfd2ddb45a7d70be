/*
 * Pins what each reader makes of a JSON value whose kind differs from the one asked for. Each
 * table pairs inputs with expected results, and a loop runs the reader over every row, printing
 * the dumped value when one fails. The optional-returning readers answer nullopt for null and
 * containers. The fallback readers turn that missing answer into a default, and the two rule-based
 * boolean readers turn it into false.
 */
#include "platform/foundation/json/JsonReading.h"

#include "platform/foundation/Json.h"

#include <climits>
#include <optional>

#include <gtest/gtest.h>

using fnd::Json;

// An empty text is still a text, so it gives "" and not nullopt. 12.0 is written without a
// fraction, and 18446744073709551615 lies above the signed 64-bit range, so it has to be formatted
// as unsigned.
TEST(JsonReadingTest, AsText) {
    const struct {
        Json value;
        std::optional<std::string> text;
    } cases[] = {
        {"文本", "文本"},
        {"", ""},
        {12, "12"},
        {-7, "-7"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {12.0, "12"},
        {1234567890123LL, "1234567890123"},
        {18446744073709551615ULL, "18446744073709551615"},
        {true, "1"},
        {false, "0"},
        {nullptr, std::nullopt},
        {Json::object(), std::nullopt},
        {Json::array({"a"}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::jsonAsText(c.value), c.text) << c.value.dump();
}

// Fractions are cut towards zero (-3.9 gives -3) and values out of range stop at LLONG_MAX or
// LLONG_MIN. Texts are read up to the first character that does not fit, so "3.9" gives 3, while a
// text with no leading number gives nullopt and not 0.
TEST(JsonReadingTest, AsInteger) {
    const struct {
        Json value;
        std::optional<long long> number;
    } cases[] = {
        {12, 12},
        {-7, -7},
        {18446744073709551615ULL, LLONG_MAX},
        {3.9, 3},
        {-3.9, -3},
        {1e30, LLONG_MAX},
        {-1e30, LLONG_MIN},
        {true, 1},
        {false, 0},
        {"42", 42},
        {" -5", -5},
        {"12abc", 12},
        {"3.9", 3},
        {"99999999999999999999", LLONG_MAX},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
        {Json::object(), std::nullopt},
        {Json::array({1}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::jsonAsLongLong(c.value), c.number) << c.value.dump();
}

TEST(JsonReadingTest, AsDouble) {
    const struct {
        Json value;
        std::optional<double> number;
    } cases[] = {
        {1.5, 1.5}, {12, 12.0}, {true, 1.0}, {"3.5kg", 3.5}, {".5", 0.5},
        {"kg", std::nullopt}, {"", std::nullopt}, {nullptr, std::nullopt}, {Json::array(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::jsonAsDouble(c.value), c.number) << c.value.dump();
}

// 0.5 is true, so numbers are compared with zero before any cut to an integer. An empty text is
// false here, although the number readers give nullopt for it.
TEST(JsonReadingTest, AsBool) {
    const struct {
        Json value;
        std::optional<bool> flag;
    } cases[] = {
        {true, true},   {false, false}, {1, true},          {0, false},         {-2, true},
        {0.0, false},   {0.5, true},    {"YES", true},      {"true", true},     {"1", true},
        {"NO", false},  {"0", false},   {"", false},        {"false", false},   {nullptr, std::nullopt},
        {Json::object(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::jsonAsBool(c.value), c.flag) << c.value.dump();
}

// The two boolean readings differ only on texts whose first character after blanks is a
// sign or a zero.
TEST(JsonReadingTest, BoolReadingsByRule) {
    const struct {
        Json value;
        // "007" is true because skipping the zeros reaches 7; "00" is false because nothing is
        // left.
        bool skippingSignAndZeros;
        // "007" is false here because its first character, 0, already decides.
        bool byFirstCharacter;
    } cases[] = {
        {"007", true, false}, {"+1", true, false},  {"-1", true, false},   {"00", false, false},
        {" y", true, true},   {"Yes", true, true},  {"t", true, true},     {"9", true, true},
        {"0", false, false},  {"NO", false, false}, {"", false, false},    {"  ", false, false},
        {true, true, true},   {0, false, false},    {2.5, true, true},     {nullptr, false, false},
        {Json::array(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::jsonBoolSkippingSignAndZeros(c.value), c.skippingSignAndZeros) << c.value.dump();
        EXPECT_EQ(fnd::jsonBoolByFirstCharacter(c.value), c.byFirstCharacter) << c.value.dump();
    }
}

TEST(JsonReadingTest, ValuesWithFallback) {
    EXPECT_EQ(fnd::jsonInteger(Json("12abc")), 12);
    // The fallback applies only when nothing could be read; without one, the result is 0.
    EXPECT_EQ(fnd::jsonInteger(Json("abc"), -1), -1);
    EXPECT_EQ(fnd::jsonInteger(Json(nullptr)), 0);
    EXPECT_DOUBLE_EQ(fnd::jsonDouble(Json("3.5kg")), 3.5);
    EXPECT_DOUBLE_EQ(fnd::jsonDouble(Json::object(), 2.0), 2.0);
    EXPECT_EQ(fnd::jsonText(Json(12)), "12");
    EXPECT_EQ(fnd::jsonText(Json::array(), "none"), "none");
}
