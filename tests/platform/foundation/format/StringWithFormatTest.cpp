/*
 * Pins how stringWithFormat turns a format and typed arguments into UTF-8 text. It follows printf
 * for flags, width and precision, and adds "%@" for values of many kinds. Arguments carry their
 * own type, so a mismatch is converted instead of misread, a missing argument prints nothing and a
 * surplus one is ignored. The tests go from ordinary texts to these edge cases and end with limits
 * on width and with pointers.
 */
#include "platform/foundation/format/StringWithFormat.h"

#include "platform/foundation/Json.h"

#include <climits>
#include <cstddef>
#include <string>
#include <sys/types.h>

#include <gtest/gtest.h>

using fnd::stringWithFormat;

namespace {

// A type of the caller's own can be given to "%@" when it has description(), whose text is then
// printed.
struct Described {
    std::string description() const { return "<球队 7>"; }
};

// A scoped enum does not convert to int by itself; the formatter has to print its number, 2 for
// Basketball.
enum class Kind : int { Football = 1, Basketball = 2 };

}  // namespace

TEST(StringWithFormatTest, TheTextsOfTheApp) {
    EXPECT_EQ(stringWithFormat("%ld分钟前", 5L), "5分钟前");
    EXPECT_EQ(stringWithFormat("%ld小时前", 23L), "23小时前");
    EXPECT_EQ(stringWithFormat("来自 %@ %@\n%@", "球迷", std::string("体育"), std::string_view("http://m.quorvex.test/a")),
              "来自 球迷 体育\nhttp://m.quorvex.test/a");
    EXPECT_EQ(stringWithFormat("%@/json/record/%@.htm", "http://www.quorvex.test", "2026-12-13"),
              "http://www.quorvex.test/json/record/2026-12-13.htm");
    EXPECT_EQ(stringWithFormat("当前code是：%zd", static_cast<ssize_t>(1765591200)), "当前code是：1765591200");
    EXPECT_EQ(stringWithFormat("%.0f%%", 99.6), "100%");
    // Precision 0 rounds instead of cutting: .75 carries into the last digit.
    EXPECT_EQ(stringWithFormat("%.0lf", 1765591200.75), "1765591201");
}

TEST(StringWithFormatTest, IntegerSpecifiers) {
    EXPECT_EQ(stringWithFormat("%d", 42), "42");
    EXPECT_EQ(stringWithFormat("%i", -3), "-3");
    EXPECT_EQ(stringWithFormat("%u", 7u), "7");
    EXPECT_EQ(stringWithFormat("%ld", 1234567890123L), "1234567890123");
    EXPECT_EQ(stringWithFormat("%lu", 18446744073709551615UL), "18446744073709551615");
    EXPECT_EQ(stringWithFormat("%lld", LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(stringWithFormat("%llu", 3ULL), "3");
    EXPECT_EQ(stringWithFormat("%zu", std::size_t{9}), "9");
    EXPECT_EQ(stringWithFormat("%02d:%02d", 5, 7), "05:07");
    EXPECT_EQ(stringWithFormat("%+d %+d", 5, -5), "+5 -5");
    EXPECT_EQ(stringWithFormat("[%5d][%-5d][%.3d]", 42, 42, 7), "[   42][42   ][007]");
    EXPECT_EQ(stringWithFormat("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10");
    EXPECT_EQ(stringWithFormat("%02x%02x", 10, 0xab), "0aab");
    EXPECT_EQ(stringWithFormat("%d", Kind::Basketball), "2");
}

TEST(StringWithFormatTest, ValuesAreNeverTruncatedToTheLengthModifier) {
    // A 64-bit id given to "%d" prints whole.
    EXPECT_EQ(stringWithFormat("%d", 1234567890123LL), "1234567890123");
    // The largest unsigned 64-bit value stays positive under "%d" instead of turning into -1.
    EXPECT_EQ(stringWithFormat("%d", 18446744073709551615ULL), "18446744073709551615");
    // A negative number shown unsigned is its two's complement at the modifier's width.
    EXPECT_EQ(stringWithFormat("%x", -1), "ffffffff");
    EXPECT_EQ(stringWithFormat("%lx", -1L), "ffffffffffffffff");
    // The modifier sets the width: -1 is ff in 8 bits and 65535 in 16, and -2 in 32 bits is 2^32 -
    // 2.
    EXPECT_EQ(stringWithFormat("%hhx", -1), "ff");
    EXPECT_EQ(stringWithFormat("%hu", -1), "65535");
    EXPECT_EQ(stringWithFormat("%u", -2), "4294967294");
}

TEST(StringWithFormatTest, FloatingSpecifiers) {
    EXPECT_EQ(stringWithFormat("%f", 1.5), "1.500000");
    EXPECT_EQ(stringWithFormat("%.2f", 3.14159), "3.14");
    // 0.05f is slightly above 0.05 once widened to double, so it rounds up to 0.1.
    EXPECT_EQ(stringWithFormat("%.1f", 0.05f), "0.1");
    // The width includes the sign, and zero padding goes after it: -1.50 becomes -01.50 to fill
    // six places.
    EXPECT_EQ(stringWithFormat("%5.1f|%-6.2f|%06.2f", 3.14159, 2.5, -1.5), "  3.1|2.50  |-01.50");
    EXPECT_EQ(stringWithFormat("%.3lf", 1.0), "1.000");
    EXPECT_EQ(stringWithFormat("%g %g %g", 0.0001, 1e20, 100.0), "0.0001 1e+20 100");
    EXPECT_EQ(stringWithFormat("%e %E", 1500.0, 0.5), "1.500000e+03 5.000000E-01");
    // 301 digits before the point, the point itself and one digit after it make 303, so the output
    // cannot rely on a small fixed buffer.
    EXPECT_EQ(stringWithFormat("%.1f", 1e300).size(), 303u);
}

TEST(StringWithFormatTest, ObjectSpecifier) {
    const fnd::Json dictionary = {{"name", "曼城"}, {"id", 18}};
    EXPECT_EQ(stringWithFormat("%@", 12), "12");
    EXPECT_EQ(stringWithFormat("%@", 1.5), "1.5");
    EXPECT_EQ(stringWithFormat("%@", 0.1), "0.1");
    EXPECT_EQ(stringWithFormat("%@ %@", true, false), "1 0");
    EXPECT_EQ(stringWithFormat("%@", fnd::Json("文本")), "文本");
    EXPECT_EQ(stringWithFormat("%@", fnd::Json(3)), "3");
    // Keys come out in the order they were given, name before id, and not sorted.
    EXPECT_EQ(stringWithFormat("%@", dictionary), "{\n  \"name\" : \"曼城\",\n  \"id\" : 18\n}");
    EXPECT_EQ(stringWithFormat("%@", nullptr), "(null)");
    // The casts give null a character pointer type; it must print as (null) and not be followed.
    EXPECT_EQ(stringWithFormat("%@|%s", static_cast<const char*>(nullptr), static_cast<char*>(nullptr)), "(null)|(null)");
    EXPECT_EQ(stringWithFormat("%@", Described{}), "<球队 7>");
    EXPECT_EQ(stringWithFormat("%s", "plain"), "plain");
    EXPECT_EQ(stringWithFormat("%s", 2.5), "2.5");
}

TEST(StringWithFormatTest, TextWidthAndPrecisionCountCharacters) {
    EXPECT_EQ(stringWithFormat("%-3s|", "ab"), "ab |");
    // "中文" is six bytes but two characters, so a width of 5 adds three spaces. Counting bytes
    // would add none, and a precision of 1 would cut a character apart.
    EXPECT_EQ(stringWithFormat("%5@|", "中文"), "   中文|");
    EXPECT_EQ(stringWithFormat("%-4@|", "中文"), "中文  |");
    EXPECT_EQ(stringWithFormat("%.1@", "中文"), "中");
    EXPECT_EQ(stringWithFormat("%.2s", "abc"), "ab");
    // "%c" takes a char, a code point (0x4E2D is 中) or a text, of which it prints the first
    // character.
    EXPECT_EQ(stringWithFormat("%c%c%c", 'A', 0x4E2D, "文字"), "A中文");
    EXPECT_EQ(stringWithFormat("%3c|", 'x'), "  x|");
    // 0x110000 is one past the last Unicode code point, so U+FFFD is printed in its place.
    EXPECT_EQ(stringWithFormat("[%c]", 0x110000), "[\xEF\xBF\xBD]");
}

TEST(StringWithFormatTest, MismatchedArgumentsAreConverted) {
    EXPECT_EQ(stringWithFormat("%d", "12abc"), "12");
    EXPECT_EQ(stringWithFormat("%d", std::string("abc")), "0");
    EXPECT_EQ(stringWithFormat("%d", 3.9), "3");
    // Values out of range stop at the 64-bit limit; a plain cast would be undefined behavior in
    // C++.
    EXPECT_EQ(stringWithFormat("%d", -1e30), "-9223372036854775808");
    EXPECT_EQ(stringWithFormat("%d", true), "1");
    EXPECT_EQ(stringWithFormat("%d", fnd::Json("77")), "77");
    EXPECT_EQ(stringWithFormat("%d", fnd::Json::object()), "0");
    EXPECT_EQ(stringWithFormat("%f", 2), "2.000000");
    // The text is read up to "kg" as 3.25, an exact tie at one decimal, which rounds to the even
    // digit 2.
    EXPECT_EQ(stringWithFormat("%.1f", "3.25kg"), "3.2");
    EXPECT_EQ(stringWithFormat("%d", nullptr), "0");
}

TEST(StringWithFormatTest, MissingSurplusAndUnknown) {
    // The literal text around a specifier without an argument is still printed.
    EXPECT_EQ(stringWithFormat("%d and %d", 1), "1 and ");
    EXPECT_EQ(stringWithFormat("来自 %@ %@\n%@", "球迷"), "来自 球迷 \n");
    // The only argument goes to "%5d"; the star then finds none, so that whole specifier prints
    // nothing.
    EXPECT_EQ(stringWithFormat("%5d|%-*d|", 1), "    1||");
    EXPECT_EQ(stringWithFormat("%@", "a", "surplus", 3), "a");
    EXPECT_EQ(stringWithFormat("no specifiers", 1, 2), "no specifiers");
    // Unknown specifiers are copied as written, and so are a lone percent sign at the end and
    // "%5%".
    EXPECT_EQ(stringWithFormat("%y %k", 1), "%y %k");
    EXPECT_EQ(stringWithFormat("50%"), "50%");
    EXPECT_EQ(stringWithFormat("50%%"), "50%");
    EXPECT_EQ(stringWithFormat("100%中"), "100%中");
    EXPECT_EQ(stringWithFormat("%5%|"), "%5%|");
    EXPECT_EQ(stringWithFormat(static_cast<const char*>(nullptr), 1), "");
    EXPECT_EQ(stringWithFormat(std::string("%d-%d"), 1, 2), "1-2");
}

TEST(StringWithFormatTest, StarWidthAndPrecisionTakeArguments) {
    EXPECT_EQ(stringWithFormat("%*d|", 5, 42), "   42|");
    // A negative star width means left alignment: -4 pads "7" to four places on the right.
    EXPECT_EQ(stringWithFormat("%*d|", -4, 7), "7   |");
    EXPECT_EQ(stringWithFormat("%.*f", 2, 3.14159), "3.14");
    // A negative star precision counts as not given, so the usual six decimals appear.
    EXPECT_EQ(stringWithFormat("%.*f", -1, 1.5), "1.500000");
}

TEST(StringWithFormatTest, HugeWidthsAreCut) {
    // The width is held at kMaxFormatWidth, so a format cannot ask for a huge allocation. The
    // digits here also exceed a 32-bit int, so reading them must not overflow.
    EXPECT_EQ(stringWithFormat("%99999999999d", 1).size(), static_cast<size_t>(fnd::kMaxFormatWidth));
    EXPECT_EQ(stringWithFormat("%*s", 1 << 30, "x").size(), static_cast<size_t>(fnd::kMaxFormatWidth));
    // The limit applies to the decimals; the extra 2 are the "1" and the point.
    EXPECT_EQ(stringWithFormat("%.99999999f", 1.0).size(), static_cast<size_t>(fnd::kMaxFormatWidth) + 2);
}

TEST(StringWithFormatTest, Pointers) {
    int target = 0;
    const std::string address = stringWithFormat("%p", &target);
    // The address differs from run to run, so only the prefix is checked; rfind with position 0
    // matches at the start alone.
    EXPECT_EQ(address.rfind("0x", 0), 0u);
    EXPECT_EQ(stringWithFormat("%@", &target), address);
    EXPECT_EQ(stringWithFormat("%p", reinterpret_cast<const void*>(0x10)), "0x10");
}
