/*
 * Checks the JSON parser and its writers against each other and against fixed texts. parseJson
 * gives an optional value and, when asked, an error message; the compact and pretty writers turn
 * values back into text, which several tests parse again. The cases fix the strict grammar, the
 * nesting limit, the kept key order, the exact layout of the output and the handling of broken
 * UTF-8.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"

#include "tests/support/TestEnvironment.h"

#include <fstream>
#include <sstream>

using fnd::Json;

namespace {

// Read in binary so that the parser gets the exact bytes of the file. A file that cannot be opened
// gives an empty string, which parseJson rejects.
std::string fixtureText(const std::string& name) {
    std::ifstream file(qvtest::fixturePath("json/" + name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST(JsonTextTest, BareValuesAtTheTopLevelAreValues) {
    const struct {
        const char* text;
        Json value;
    } cases[] = {
        {"\"文本\"", "文本"},
        {"12", 12},
        {" -1.5 ", -1.5},
        {"true", true},
        {"false", false},
        {"[]", Json::array()},
        {"{}", Json::object()},
        {"\xEF\xBB\xBF[1]", Json::array({1})},
        {"\"a\\/b\\u4e2d\"", "a/b中"},
    };
    for (const auto& c : cases) {
        const auto parsed = fnd::parseJson(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
    // A parsed null must stay distinct from a failed parse: the optional is filled and the value
    // inside it is null.
    const auto null = fnd::parseJson("null");
    ASSERT_TRUE(null);
    EXPECT_TRUE(null->is_null());
}

TEST(JsonTextTest, InvalidTextGivesNoneAndAMessage) {
    // Held as std::string because one case contains a NUL byte; its explicit length of 4 keeps the
    // bracket after the NUL. The \xE4\xB8 case is a three-byte character missing its last byte.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1}x",
        "[1] [2]",
        "tru",
        "'a'",
        "{a:1}",
        "01",
        "NaN",
        "\"line\nbreak\"",
        "\"\xFF\"",
        "\"\xE4\xB8\"",
        "{\"a\" 1}",
        "/* note */ 1",
        std::string("[1\0]", 4),
        fixtureText("truncated.json"),
    };
    for (const auto& text : cases) {
        std::string error;
        EXPECT_FALSE(fnd::parseJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // The message pointer may be omitted, and the outcome must not depend on it.
        EXPECT_FALSE(fnd::parseJson(text)) << text;
    }
}

TEST(JsonTextTest, NestingIsLimited) {
    // nested(2) gives "[[]]". The limit itself is still accepted; one level more is refused with a
    // message that mentions "deeper".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(fnd::parseJson(nested(fnd::kMaxJsonDepth)));
    std::string error;
    EXPECT_FALSE(fnd::parseJson(nested(fnd::kMaxJsonDepth + 1), &error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
    EXPECT_FALSE(fnd::parseJson(std::string(100000, '{')));
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(fnd::parseJson("\"" + std::string(1000, '[') + "\\\"\""));
}

// Keys come back as b, a, c, in source order and not sorted. A key holding null counts as
// contained, unlike the absent "d", and is written out again.
TEST(JsonTextTest, KeyOrderAndNullAreKept) {
    const auto parsed = fnd::parseJson(R"({"b": 1, "a": null, "c": {"z": 0, "y": [null]}})");
    ASSERT_TRUE(parsed);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(parsed->contains("a"));
    EXPECT_TRUE(parsed->at("a").is_null());
    EXPECT_FALSE(parsed->contains("d"));
    EXPECT_EQ(fnd::dumpJson(*parsed), R"({"b":1,"a":null,"c":{"z":0,"y":[null]}})");
}

// Slashes and non-ASCII characters are written as they are; quotes and line breaks are escaped. No
// blanks are added between the parts.
TEST(JsonTextTest, CompactText) {
    Json value = Json::object();
    value["url"] = "http://m.quorvex.test/a/b";
    value["name"] = "曼城 \"蓝月亮\"\n";
    value["score"] = Json::array({2, 1.5, true, nullptr});
    value["big"] = 1234567890123LL;
    value["empty"] = Json::object();
    EXPECT_EQ(fnd::dumpJson(value),
              R"({"url":"http://m.quorvex.test/a/b","name":"曼城 \"蓝月亮\"\n","score":[2,1.5,true,null],)"
              R"("big":1234567890123,"empty":{}})");
    EXPECT_EQ(fnd::dumpJson(Json("bare")), "\"bare\"");
    EXPECT_EQ(fnd::dumpJson(Json(0.1)), "0.1");
}

// The layout has a blank on both sides of the colon and two blanks per level, and empty containers
// stay on one line. Text compared byte for byte elsewhere would change with any of these.
TEST(JsonTextTest, PrettyTextAsThePlatformWritesIt) {
    Json value = Json::object();
    value["type"] = "init_data";
    value["list"] = Json::array({1, Json::object({{"name", "中文"}}), Json::array()});
    value["room"] = Json::object();
    EXPECT_EQ(fnd::dumpJsonPretty(value),
              "{\n"
              "  \"type\" : \"init_data\",\n"
              "  \"list\" : [\n"
              "    1,\n"
              "    {\n"
              "      \"name\" : \"中文\"\n"
              "    },\n"
              "    []\n"
              "  ],\n"
              "  \"room\" : {}\n"
              "}");
    EXPECT_EQ(fnd::dumpJsonPretty(Json(12)), "12");
    EXPECT_EQ(fnd::parseJson(fnd::dumpJsonPretty(value)), value);
}

// \xC3 lacks its second byte and becomes one replacement, leaving the z after it intact. The
// cut-off pair \xE4\xB8 also becomes one replacement, not two. Keys are treated like values, and
// the result parses again, which the raw bytes would not.
TEST(JsonTextTest, InvalidUtf8IsReplacedWhenWritten) {
    Json value = Json::object();
    value["bad\xFF"] = "a\xC3z\xE4\xB8";
    const std::string replacement = "\xEF\xBF\xBD";
    const std::string expected = "{\"bad" + replacement + "\":\"a" + replacement + "z" + replacement + "\"}";
    EXPECT_EQ(fnd::dumpJson(value), expected);
    EXPECT_NE(fnd::dumpJsonPretty(value).find("a" + replacement + "z"), std::string::npos);
    EXPECT_TRUE(fnd::parseJson(fnd::dumpJson(value)));
}

TEST(JsonTextTest, RoundTripOfAFixture) {
    const auto parsed = fnd::parseJson(fixtureText("schedule-day.json"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(fnd::parseJson(fnd::dumpJson(*parsed)), parsed);
    EXPECT_EQ(fnd::parseJson(fnd::dumpJsonPretty(*parsed)), parsed);
    // Comparing the dumped texts also covers key order and number formatting.
    EXPECT_EQ(fnd::dumpJson(*fnd::parseJson(fnd::dumpJson(*parsed))), fnd::dumpJson(*parsed));
}

// Texts come without quotes, true as 1, null as a marker, and containers in an indented form. 1e20
// is spelled out in digits with no exponent.
TEST(JsonTextTest, Description) {
    EXPECT_EQ(fnd::jsonDescription(Json("文本")), "文本");
    EXPECT_EQ(fnd::jsonDescription(Json(12)), "12");
    EXPECT_EQ(fnd::jsonDescription(Json(1.5)), "1.5");
    EXPECT_EQ(fnd::jsonDescription(Json(1e20)), "100000000000000000000");
    EXPECT_EQ(fnd::jsonDescription(Json(true)), "1");
    EXPECT_EQ(fnd::jsonDescription(Json()), "<null>");
    EXPECT_EQ(fnd::jsonDescription(Json::array({1, "a"})), "[\n  1,\n  \"a\"\n]");
}
