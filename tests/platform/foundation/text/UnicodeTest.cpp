/*
 * Checks UTF-8 validity, conversion to and from UTF-16, positions counted in UTF-16 units,
 * splitting into characters as a reader sees them, and case mapping. Conversions and substrings
 * give no value for ill-formed text, while utf16Length still counts it and
 * composedCharacterSequences puts U+FFFD in its place.
 */
#include "platform/foundation/text/Unicode.h"
#include "tests/support/TestEnvironment.h"

using namespace std::string_literals;

namespace {

// Ill-formed UTF-8: stray continuation, overlong "/", a surrogate, beyond U+10FFFF, cut off, bad lead.
const char* const kIllFormed[] = {"\x80", "a\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "\xff"};

}  // namespace

TEST(UnicodeTest, Utf8Validity) {
    for (const char* good : {"", "abc", "中文", "😀", "e\xcc\x81"}) EXPECT_TRUE(fnd::isValidUtf8(good)) << good;
    for (const char* bad : kIllFormed) EXPECT_FALSE(fnd::isValidUtf8(bad)) << bad;
}

// The lead byte's high bits alone decide, and 0 marks a byte that cannot lead. 0xc0 and 0xf7 still
// give 2 and 4 although valid UTF-8 has neither, so a length here does not prove the sequence
// valid.
TEST(UnicodeTest, Utf8SequenceLengthFromTheLeadByte) {
    const struct {
        unsigned char lead;
        std::size_t length;
    } cases[] = {{0x00, 1}, {'a', 1}, {0x7f, 1}, {0x80, 0}, {0xbf, 0}, {0xc0, 2}, {0xdf, 2},
                 {0xe0, 3}, {0xef, 3}, {0xf0, 4}, {0xf7, 4}, {0xf8, 0}, {0xff, 0}};
    for (const auto& c : cases) EXPECT_EQ(fnd::utf8SequenceLength(c.lead), c.length) << int(c.lead);
}

TEST(UnicodeTest, Utf16Conversions) {
    EXPECT_EQ(fnd::utf8ToUtf16("a中😀"), u"a中😀");
    EXPECT_EQ(fnd::utf16ToUtf8(u"a中😀"), "a中😀");
    for (const char* bad : kIllFormed) EXPECT_FALSE(fnd::utf8ToUtf16(bad)) << bad;
    EXPECT_FALSE(fnd::utf16ToUtf8(std::u16string(1, char16_t(0xD83D))));        // high half alone
    EXPECT_FALSE(fnd::utf16ToUtf8(u"a" + std::u16string(1, char16_t(0xDE00))));  // low half alone

    // Low byte first, so U+4E2D becomes 2d 4e. The s suffix keeps the zero bytes, at which a plain
    // C string would end.
    EXPECT_EQ(fnd::utf16LeBytes("ab中"), "a\0b\0\x2d\x4e"s);
    EXPECT_EQ(fnd::utf16LeBytes("😀"), "\x3d\xd8\x00\xde"s);
    EXPECT_FALSE(fnd::utf16LeBytes("\xff"));
    EXPECT_EQ(fnd::textFromUtf16LeBytes("a\0b\0\x2d\x4e"s), "ab中");
    EXPECT_FALSE(fnd::textFromUtf16LeBytes("a\0b"s));         // odd length
    EXPECT_FALSE(fnd::textFromUtf16LeBytes("\x3d\xd8"s));     // half a pair
}

TEST(UnicodeTest, LengthAndRangesInUtf16Units) {
    EXPECT_EQ(fnd::utf16Length(""), 0u);
    // Three characters of one unit and an emoji of two make 5.
    EXPECT_EQ(fnd::utf16Length("ab中😀"), 5u);
    EXPECT_EQ(fnd::utf16Length("a\xff"), 2u);

    struct Case {
        std::size_t location;
        std::size_t length;
        std::optional<std::string> expected;
    };
    // The text has 6 units, with the emoji at 3 and 4. A cut through it gives U+FFFD, an empty
    // range at the very end is allowed, and one past the end is not. 1 + SIZE_MAX wraps round to
    // 0, so a plain sum would let that range pass.
    const Case cases[] = {
        {0, 6, "ab中😀c"}, {2, 1, "中"},         {3, 2, "😀"},     {3, 1, "\xef\xbf\xbd"},  // half an emoji
        {6, 0, ""},       {5, 2, std::nullopt}, {7, 0, std::nullopt}, {1, SIZE_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::substringUtf16("ab中😀c", c.location, c.length), c.expected) << c.location << "+" << c.length;
    }
    // The whole text must be well formed, even where the range covers only the good "a".
    EXPECT_FALSE(fnd::substringUtf16("a\xff", 0, 1));
}

TEST(UnicodeTest, ComposedCharacterSequences) {
    const auto pieces = fnd::composedCharacterSequences("e\xcc\x81" "a😀👍🏽中");
    ASSERT_EQ(pieces, (std::vector<std::string>{"e\xcc\x81", "a", "😀", "👍🏽", "中"}));
    // Only the plain emoji is two UTF-16 units long.
    EXPECT_EQ(fnd::utf16Length(pieces[2]), 2u);
    // The thumb and its skin tone are a surrogate pair each.
    EXPECT_EQ(fnd::utf16Length(pieces[3]), 4u);
    EXPECT_TRUE(fnd::composedCharacterSequences("").empty());
    EXPECT_EQ(fnd::composedCharacterSequences("\xff"), std::vector<std::string>{"\xef\xbf\xbd"});
}

TEST(UnicodeTest, CaseMapping) {
    EXPECT_EQ(fnd::uppercased("straße ok"), "STRASSE OK");
    EXPECT_EQ(fnd::lowercased("ÀB中"), "àb中");
    // The rest of each word is lowered, and the tab between words is kept as it is.
    EXPECT_EQ(fnd::capitalized("bei JING\tshi 北京"), "Bei Jing\tShi 北京");
    EXPECT_EQ(fnd::capitalized(""), "");
}
