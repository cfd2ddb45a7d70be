/*
 * Checks font metrics, the reading of font names, and text layout through Pango. Expected sizes
 * are ranges tied to the font size, since exact widths depend on the font's glyphs. Results from
 * two threads, however, must be equal, so a text may be measured on one thread and used on
 * another. The Chinese widths rest on the drawing family being a CJK font.
 */
#include "platform/graphics/Font.h"
#include "platform/graphics/FontPreparation.h"
#include "platform/graphics/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using gfx::Font;
using gfx::LineBreakMode;
using gfx::PangoTextMeasurer;

TEST(PangoTextTest, FontMetricsArePositiveAndGrowWithSize) {
    const Font font = Font::systemFont(16);
    EXPECT_GT(font.ascender(), 8);
    EXPECT_LT(font.descender(), 0);
    // The descender is negative, so subtracting it adds the depth below the baseline to the height
    // above it.
    EXPECT_NEAR(font.lineHeight(), font.ascender() - font.descender(), 1e-9);
    EXPECT_GT(font.lineHeight(), 16);
    EXPECT_LT(font.lineHeight(), 32);
    EXPECT_NEAR(Font::systemFont(32).lineHeight(), 2 * font.lineHeight(), 0.5);
    EXPECT_EQ(Font::drawingFamily(), "Noto Sans CJK SC");
}

TEST(PangoTextTest, NamedFontsTakeWeightAndSlantFromTheName) {
    struct Case {
        const char* name;
        Font::Weight weight;
        bool italic;
    };
    // Weight and slant may share one suffix, as in BoldOblique, and both Oblique and Italic count
    // as slanted. Semibold contains "bold" but must not be read as Bold. A name without a suffix
    // is Regular.
    for (const Case& c : {Case{"Helvetica-Bold", Font::Weight::Bold, false}, Case{"Helvetica", Font::Weight::Regular, false},
                          Case{"PingFangSC-Medium", Font::Weight::Medium, false},
                          Case{"Helvetica-BoldOblique", Font::Weight::Bold, true},
                          Case{"Avenir-LightItalic", Font::Weight::Light, true},
                          Case{"PingFangSC-Semibold", Font::Weight::Semibold, false}}) {
        const Font font = Font::named(c.name, 12);
        EXPECT_EQ(font.weight(), c.weight) << c.name;
        EXPECT_EQ(font.isItalic(), c.italic) << c.name;
        EXPECT_EQ(font.name(), c.name);
    }
    EXPECT_TRUE(Font::boldSystemFont(12).isBold());
    EXPECT_TRUE(Font::systemFont(12).isSystem());
    EXPECT_EQ(Font::systemFont(12).withSize(14), Font::systemFont(14));
    EXPECT_NE(Font::systemFont(12), Font::boldSystemFont(12));
}

TEST(PangoTextTest, ChineseTextHasSaneSizes) {
    const PangoTextMeasurer measurer;
    const Font font = Font::systemFont(16);
    const auto one = measurer.measure("中国足球超级联赛", font);
    EXPECT_EQ(one.lineCount, 1);
    // Eight ideographs of a CJK font are about one em each.
    EXPECT_NEAR(one.size.width, 8 * 16, 8);
    EXPECT_NEAR(one.size.height, font.lineHeight(), 1);

    const auto wrapped = measurer.measure("中国足球超级联赛", font, 70);
    // Four ideographs take about 64 of the 70 units and a fifth would need 80, so eight cannot fit
    // on one line.
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.width, 70);
    EXPECT_NEAR(wrapped.size.height, wrapped.lineCount * one.size.height, 1);

    const auto latin = measurer.measure("Quorvex", font);
    EXPECT_GT(latin.size.width, 30);
    EXPECT_LT(latin.size.width, 7 * 16);
    // Empty text has no height either, not that of one blank line.
    EXPECT_EQ(measurer.measure("", font).size, (gfx::Size{0, 0}));
    // A newline breaks the line even when no width is given.
    EXPECT_EQ(measurer.measure("第一行\n第二行", font).lineCount, 2);
}

TEST(PangoTextTest, LinesAreLimitedAndTruncatedToTheWidth) {
    const PangoTextMeasurer measurer;
    const Font font = Font::systemFont(14);
    const std::string text = "今天晚上的比赛将在北京工人体育场举行，欢迎大家前来观看";
    // A limit of 0 means as many lines as the text needs. More than two are required here, or the
    // limit of 2 below would cut nothing.
    const auto full = measurer.layout(text, font, 100, LineBreakMode::WordWrap, 0);
    ASSERT_GT(full.lineCount, 2);
    for (auto mode : {LineBreakMode::WordWrap, LineBreakMode::Clip, LineBreakMode::TruncateTail,
                      LineBreakMode::TruncateHead, LineBreakMode::TruncateMiddle}) {
        const auto two = measurer.layout(text, font, 100, mode, 2);
        EXPECT_EQ(two.lineCount, 2);
        EXPECT_TRUE(two.truncated);
        EXPECT_LE(two.size.width, 100.0 + 1e-6);
        // The height is that of two full lines in each mode, so the place of the cut does not
        // change it.
        EXPECT_NEAR(two.size.height, full.lines[0].height * 2, 1);
    }
    const auto tail = measurer.layout(text, font, 100, LineBreakMode::TruncateTail, 2);
    EXPECT_EQ(tail.lines[1].start, full.lines[1].start);
    // Start and length count bytes of the UTF-8 text, as text.size() does. The truncated last line
    // covers everything up to the end of the text, including the part that is not shown.
    EXPECT_EQ(tail.lines[1].start + tail.lines[1].length, text.size());
}

TEST(PangoTextTest, MeasuresFromOtherThreads) {
    const PangoTextMeasurer measurer;
    const auto here = measurer.measure("后台线程测量", Font::systemFont(15), 50);
    gfx::TextMeasurement there;
    // One measurer serves both threads. The result is written through a reference, so it may be
    // read only after join().
    std::thread worker([&] { there = measurer.measure("后台线程测量", Font::systemFont(15), 50); });
    worker.join();
    EXPECT_EQ(here, there);
}

TEST(PangoTextTest, AThreadWhoseFontsWerePreparedAheadMeasuresAsAnyOther) {
    const PangoTextMeasurer measurer;
    const std::string text = "提前准备的字体 Live 2:1";
    const auto elsewhere = measurer.measure(text, Font::boldSystemFont(17), 120);
    gfx::TextMeasurement prepared;
    double preparedLineHeight = 0;
    std::thread owner([&] {
        // Called on the thread that then measures, since the test is about a thread with fonts
        // prepared ahead; the reference value comes from the test's own thread, which made no such
        // call here.
        gfx::startPreparingFonts();
        gfx::startPreparingFonts();  // a second call changes nothing
        prepared = measurer.measure(text, Font::boldSystemFont(17), 120);
        preparedLineHeight = Font::systemFont(15).lineHeight();
    });
    owner.join();
    EXPECT_EQ(prepared, elsewhere);
    EXPECT_DOUBLE_EQ(preparedLineHeight, Font::systemFont(15).lineHeight());
}
