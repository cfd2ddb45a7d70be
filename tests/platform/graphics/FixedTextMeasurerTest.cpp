/*
 * Pins down the arithmetic of a text measurer whose glyph widths depend only on the font size: a
 * wide character takes the full size, others half of it, and a line is 1.2 times the size high.
 * That makes wrapping, truncation and line positions exact numbers, which the tests compare with a
 * table of cases and a few detailed layouts. The last test covers the process-wide slot through
 * which TextMeasurer::install swaps measurers.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gfx::FixedTextMeasurer;
using gfx::Font;
using gfx::LineBreakMode;
using gfx::TextMeasurer;

namespace {

constexpr double kNone = TextMeasurer::kUnlimited;

// Reduces a layout to its line strings, so that one comparison shows both wrong breaks and wrong
// text.
std::vector<std::string> texts(const gfx::TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(line.text);
    return out;
}

}  // namespace

// 10 pt font: Latin 5 pt, CJK 10 pt, lines 12 pt.
TEST(FixedTextMeasurerTest, LayoutTable) {
    struct Case {
        std::string text;
        double maxWidth;
        LineBreakMode mode;
        // Zero means no limit on the number of lines.
        int maxLines;
        double width, height;
        std::vector<std::string> lines;
    };
    using M = LineBreakMode;
    // At width 30, "hello world" breaks because it needs 55, and the space at the break adds no
    // width. "go你好" at 20 fits 5 + 5 + 10 exactly before breaking. An ellipsis costs 5, so
    // "abc…ij" is six narrow characters in 30. A final newline opens an empty line of full height,
    // while empty text has no lines and no size. Truncated to one line, a newline becomes a space.
    const Case cases[] = {
        {"Hello", kNone, M::WordWrap, 0, 25, 12, {"Hello"}},
        {"你好世界", kNone, M::WordWrap, 0, 40, 12, {"你好世界"}},
        {"比分2:1", kNone, M::WordWrap, 0, 35, 12, {"比分2:1"}},
        {"，。！カナ한국", kNone, M::WordWrap, 0, 70, 12, {"，。！カナ한국"}},
        {"hello world", 30, M::WordWrap, 0, 25, 24, {"hello", "world"}},
        {"hello world", 60, M::WordWrap, 0, 55, 12, {"hello world"}},
        {"你好世界杯", 25, M::WordWrap, 0, 20, 36, {"你好", "世界", "杯"}},
        {"go你好", 20, M::WordWrap, 0, 20, 24, {"go你", "好"}},
        {"abcdefghij", 20, M::WordWrap, 0, 20, 36, {"abcd", "efgh", "ij"}},
        {"ab cd", 10, M::CharWrap, 0, 10, 24, {"ab", "cd"}},
        {"abc def", 20, M::CharWrap, 0, 15, 24, {"abc", "def"}},
        {"line1\nline2", kNone, M::WordWrap, 0, 25, 24, {"line1", "line2"}},
        {"a\n", kNone, M::WordWrap, 0, 5, 24, {"a", ""}},
        {"one two three", 25, M::WordWrap, 2, 15, 24, {"one", "two"}},
        {"hello world", 30, M::Clip, 1, 25, 12, {"hello"}},
        {"hello world", 30, M::TruncateTail, 1, 30, 12, {"hello…"}},
        {"hello world", 30, M::TruncateHead, 1, 30, 12, {"…world"}},
        {"abcdefghij", 30, M::TruncateMiddle, 1, 30, 12, {"abc…ij"}},
        {"你好世界杯足球", 30, M::TruncateTail, 2, 30, 24, {"你好世", "界杯…"}},
        {"hello world", 30, M::TruncateTail, 0, 25, 24, {"hello", "world"}},
        {"short", 30, M::TruncateTail, 1, 25, 12, {"short"}},
        {"a\nb", kNone, M::TruncateTail, 1, 15, 12, {"a b"}},
        {"", 100, M::WordWrap, 0, 0, 0, {}},
    };
    const FixedTextMeasurer measurer;
    const Font font = Font::systemFont(10);
    for (const auto& c : cases) {
        const gfx::TextLayout layout = measurer.layout(c.text, font, c.maxWidth, c.mode, c.maxLines);
        SCOPED_TRACE(c.text + " width " + std::to_string(c.maxWidth) + " lines " + std::to_string(c.maxLines));
        EXPECT_DOUBLE_EQ(layout.size.width, c.width);
        EXPECT_DOUBLE_EQ(layout.size.height, c.height);
        EXPECT_EQ(layout.lineCount, static_cast<int>(c.lines.size()));
        EXPECT_EQ(texts(layout), c.lines);
    }
}

TEST(FixedTextMeasurerTest, LinesCarryPositionsAndTruncation) {
    const FixedTextMeasurer measurer;
    const auto layout = measurer.layout("one two three", Font::systemFont(10), 25, LineBreakMode::WordWrap, 2);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_FALSE(layout.lines[0].truncated);
    EXPECT_TRUE(layout.lines[1].truncated);
    // The second line starts after "one", three characters, and the space, which belongs to
    // neither line.
    EXPECT_EQ(layout.lines[1].start, 4u);
    EXPECT_EQ(layout.lines[1].length, 3u);
    EXPECT_DOUBLE_EQ(layout.lines[1].top, 12);
    EXPECT_DOUBLE_EQ(layout.lines[1].height, 12);
    // Without a line limit "three" is kept as well: it sets the width of 25, and three lines give
    // 36.
    const auto measured = measurer.measure("one two three", Font::systemFont(10), 25);
    EXPECT_EQ(measured.lineCount, 3);
    EXPECT_EQ(measured.size, (gfx::Size{25, 36}));
}

TEST(FixedTextMeasurerTest, AttributedRunsUseTheirOwnFonts) {
    gfx::AttributedString text("Ab");
    gfx::TextAttributes big;
    big.font = Font::boldSystemFont(20);
    text.append("中", big);
    const auto measured = FixedTextMeasurer().measure(text, Font::systemFont(10));
    // "Ab" has no font of its own and takes the 10-point one, 10 wide. The 20-point ideograph adds
    // 20 and, as the tallest run, sets the line height of 24.
    EXPECT_EQ(measured.size, (gfx::Size{30, 24}));
    EXPECT_EQ(measured.lineCount, 1);
}

TEST(FixedTextMeasurerTest, WideCharacterClasses) {
    // Fullwidth punctuation is wide while its ASCII counterpart is narrow, and the halfwidth
    // katakana U+FF71 in the second list is narrow too. U+20000 does not fit in 16 bits, so it
    // checks that code points are not cut short.
    for (char32_t c : {U'中', U'あ', U'カ', U'한', U'，', U'。', U'！', U'「', U'\u3000', U'\U00020000'}) {
        EXPECT_TRUE(FixedTextMeasurer::isWide(c)) << static_cast<unsigned>(c);
    }
    for (char32_t c : {U'a', U'1', U',', U' ', U'…', U'—', U'é', U'\uFF71'}) {
        EXPECT_FALSE(FixedTextMeasurer::isWide(c)) << static_cast<unsigned>(c);
    }
}

TEST(FixedTextMeasurerTest, InstalledMeasurerIsProcessWide) {
    // Holds only if no earlier test in the process left its own measurer installed.
    EXPECT_NE(dynamic_cast<const gfx::PangoTextMeasurer*>(TextMeasurer::current().get()), nullptr);
    TextMeasurer::install(std::make_shared<FixedTextMeasurer>());
    EXPECT_EQ(TextMeasurer::current()->measure("你好", Font::systemFont(14)).size, (gfx::Size{28, 14 * 1.2}));
    // Installing null does not leave the slot empty: the Pango measurer comes back.
    TextMeasurer::install(nullptr);
    EXPECT_NE(dynamic_cast<const gfx::PangoTextMeasurer*>(TextMeasurer::current().get()), nullptr);
    TextMeasurer::install(std::make_shared<FixedTextMeasurer>());
    TextMeasurer::resetForTesting();
    EXPECT_EQ(dynamic_cast<const FixedTextMeasurer*>(TextMeasurer::current().get()), nullptr);
}
