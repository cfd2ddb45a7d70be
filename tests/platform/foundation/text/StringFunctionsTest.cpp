/*
 * Checks trimming by character set, the building of sets, splitting, replacing, and the prefix,
 * suffix and substring tests. Sets hold whole code points, so trimming takes off whole characters
 * and stops at bytes that form none. An empty separator or search text counts as not found
 * throughout: splitting and replacing give the text back whole, and the tests answer false.
 */
#include "platform/foundation/text/StringFunctions.h"
#include "tests/support/TestEnvironment.h"

using fnd::CharacterSet;

TEST(StringFunctionsTest, TrimsByCharacterSets) {
    struct Case {
        const char* text;
        // Only a reference is held, so a set that a row names must outlive the rows, as the local
        // one below does.
        const CharacterSet& set;
        const char* expected;
    };
    const CharacterSet brackets = CharacterSet::characters("【】 ");
    // whitespace() holds no line breaks, so a final "\n" also shields the space before it: "  a b
    // \n" loses only its leading spaces. The line separator U+2028 counts as a newline.
    const Case cases[] = {
        {"  a b \n", CharacterSet::whitespace(), "a b \n"},
        {"  a b \n", CharacterSet::whitespaceAndNewlines(), "a b"},
        {"\r\n\t a \u2028", CharacterSet::whitespaceAndNewlines(), "a"},
        {"\u3000\u00a0中\u3000", CharacterSet::whitespace(), "中"},  // ideographic and no-break spaces
        {"\nx\n", CharacterSet::newlines(), "x"},
        {"【标题】 ", brackets, "标题"},
        {"【】", brackets, ""},
        {"", CharacterSet::whitespace(), ""},
        {" \xff ", CharacterSet::whitespace(), "\xff"},  // an ill-formed byte is never trimmed
        {"x\xe4\xb8", CharacterSet::whitespace(), "x\xe4\xb8"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnd::trim(c.text, c.set), c.expected) << c.text;
    EXPECT_EQ(fnd::trimWhitespaceAndNewlines("\n 1 \n"), "1");
    EXPECT_EQ(fnd::trimWhitespace("\n 1 \n"), "\n 1 \n");
}

TEST(StringFunctionsTest, CharacterSetsAddAndRemove) {
    // Removal comes last in the chain, so it takes "x" and "Z" out of the alphanumerics put in
    // first.
    const CharacterSet set = CharacterSet::asciiAlphanumerics().adding("-中").removing("xZ");
    EXPECT_TRUE(set.contains(U'a'));
    EXPECT_TRUE(set.contains(U'-'));
    EXPECT_TRUE(set.contains(U'中'));
    EXPECT_FALSE(set.contains(U'x'));
    EXPECT_FALSE(set.contains(U'Z'));
    // Adding a character again undoes its removal.
    EXPECT_TRUE(set.adding("x").contains(U'x'));
    EXPECT_FALSE(CharacterSet::whitespace().removing(" ").contains(U' '));
    EXPECT_TRUE(CharacterSet::whitespace().contains(U'\u3000'));
    EXPECT_FALSE(CharacterSet::whitespace().contains(U'\n'));
}

TEST(StringFunctionsTest, Split) {
    using Pieces = std::vector<std::string>;
    // Each separator parts two pieces and empty pieces are kept, so two commas give three pieces,
    // and an empty text gives one empty piece rather than none.
    EXPECT_EQ(fnd::split("a,,b", ","), (Pieces{"a", "", "b"}));
    EXPECT_EQ(fnd::split(",a,", ","), (Pieces{"", "a", ""}));
    EXPECT_EQ(fnd::split("湖人vs勇士", "vs"), (Pieces{"湖人", "勇士"}));
    EXPECT_EQ(fnd::split("abc", ":"), (Pieces{"abc"}));
    EXPECT_EQ(fnd::split("abc", ""), (Pieces{"abc"}));
    EXPECT_EQ(fnd::split("", ","), (Pieces{""}));
}

TEST(StringFunctionsTest, ReplaceAll) {
    EXPECT_EQ(fnd::replaceAll("a-b-c", "-", "+"), "a+b+c");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(fnd::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(fnd::replaceAll("http://x http://y", "http://", ""), "x y");
    EXPECT_EQ(fnd::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(fnd::replaceAll("abc", "d", "x"), "abc");
    EXPECT_EQ(fnd::replaceAll("a\r\nb", "\r", ""), "a\nb");
}

TEST(StringFunctionsTest, PrefixSuffixAndContainsNeverFindTheEmptyText) {
    EXPECT_TRUE(fnd::hasPrefix("https://a", "https"));
    EXPECT_FALSE(fnd::hasPrefix("http", "https"));
    // Unlike the standard library's searches, which find an empty text anywhere, these answer
    // false for it, so callers with an empty pattern match nothing.
    EXPECT_FALSE(fnd::hasPrefix("abc", ""));
    EXPECT_TRUE(fnd::hasSuffix("a.htm", ".htm"));
    EXPECT_FALSE(fnd::hasSuffix("abc", ""));
    EXPECT_TRUE(fnd::contains("match.m3u8?x", "m3u8"));
    EXPECT_FALSE(fnd::contains("abc", ""));
    EXPECT_FALSE(fnd::contains("", "a"));
}
