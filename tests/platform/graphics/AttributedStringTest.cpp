/*
 * Checks a text held as runs of equal attributes. An edit names a range in UTF-16 units, splits
 * runs at the ends of that range, and joins neighbours that come out alike. Links are looked up by
 * byte offset in the UTF-8 text instead, so the two kinds of position must not be mixed.
 */
#include "platform/graphics/AttributedString.h"

#include <gtest/gtest.h>

using gfx::AttributedString;
using gfx::Color;
using gfx::TextRange;

TEST(AttributedStringTest, RangesCountUtf16UnitsAndSplitRuns) {
    AttributedString text("来自Quorvex客户端");  // 2 + 7 + 3 = 12 units
    EXPECT_EQ(text.length(), 12u);
    text.setColor(TextRange{2, 7}, Color::red());
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].text, "来自");
    EXPECT_EQ(text.runs()[1].text, "Quorvex");
    EXPECT_EQ(text.runs()[1].attributes.color, Color::red());
    EXPECT_EQ(text.runs()[2].text, "客户端");
    EXPECT_EQ(text.string(), "来自Quorvex客户端");
    EXPECT_EQ(text.attributesAt(2).color, Color::red());
    // The range covers units 2 to 8, so 9 is the first one after it.
    EXPECT_FALSE(text.attributesAt(9).color.has_value());

    // Undoing the colour merges the runs back into one.
    text.modify(TextRange{0, 100}, [](gfx::TextAttributes& a) { a.color.reset(); });
    // The range of 100 units was cut to the 12 that exist.
    EXPECT_EQ(text.runs().size(), 1u);
}

TEST(AttributedStringTest, SurrogatePairsAndOutOfRangeEdits) {
    AttributedString text("a😀b");  // the emoji is two UTF-16 units
    EXPECT_EQ(text.length(), 4u);
    text.setUnderline(TextRange{1, 2});
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].text, "😀");
    EXPECT_TRUE(text.runs()[1].attributes.underline);

    AttributedString untouched("abc");
    // A range that starts past the end or has no length leaves the text equal to an unedited one,
    // with no empty run added.
    untouched.setStrikethrough(TextRange{10, 5});
    untouched.setLink(TextRange{1, 0}, "https://quorvex.test/");
    EXPECT_EQ(untouched, AttributedString("abc"));
}

TEST(AttributedStringTest, AppendsAndFindsLinks) {
    AttributedString text("看 ");
    gfx::TextAttributes link;
    link.link = "https://quorvex.test/a";
    link.underline = true;
    text.append("这里", link);
    text.append(AttributedString("。"));
    EXPECT_EQ(text.string(), "看 这里。");
    // "看" takes three bytes and the space one, so the link starts at byte 4. An offset outside a
    // link, or past the end, gives an empty text.
    EXPECT_EQ(text.linkAtByte(4), "https://quorvex.test/a");
    EXPECT_EQ(text.linkAtByte(0), "");
    EXPECT_EQ(text.linkAtByte(1000), "");
}
