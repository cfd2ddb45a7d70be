/*
 * Checks how a label measures, wraps, shrinks and colours its text, without drawing it. The
 * fixture installs a text measurer with fixed character widths, so the expected sizes can be
 * worked out by hand. That measurer is global, so it goes in before each test and is reset
 * afterwards, or later tests would measure with it too.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "tests/support/TestEnvironment.h"

using gfx::Font;
using ui::Label;

namespace {

// With the fixed measurer a 10-point font gives 5 points per Latin character, 10 per CJK
// character and lines of 12 points.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
    void TearDown() override { gfx::TextMeasurer::resetForTesting(); }

    // A line count of 0 sets no limit.
    static std::shared_ptr<Label> label(const std::string& text, int lines, double fontSize = 10) {
        auto l = Label::create();
        l->setText(text);
        l->setNumberOfLines(lines);
        l->setFont(Font::systemFont(fontSize));
        return l;
    }
};

}  // namespace

TEST_F(LabelTest, SizeThatFitsWrapsOnlyWhenMoreThanOneLineIsAllowed) {
    struct Case {
        const char* text;
        int lines;
        double width;
        gfx::Size expected;
    };
    // At width 20, "abcdef" fits 20 / 5 = 4 characters a line, so it becomes "abcd" and "ef": 20
    // wide and 2 * 12 = 24 high. The width returned is that of the widest line, not the one
    // offered, and the space at a break is not counted, which is why "ab cd ef" at 15 gives 10.
    const Case cases[] = {
        {"abcdef", 1, 20, {30, 12}},           // one line ignores the width
        {"abcdef", 0, 20, {20, 24}},           // a long word breaks between characters
        {"ab cd ef", 0, 25, {25, 24}},         // "ab cd" just fits
        {"ab cd ef", 0, 15, {10, 36}},         // breaks at the spaces
        {"中文字", 0, 25, {20, 24}},           // two CJK characters a line
        {"abcdef", 0, 0, {30, 12}},            // no width: no wrapping
        {"", 0, 100, {0, 0}},
        {"ab\ncd", 0, 100, {10, 24}},
        {"a", 1, 0, {5, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(label(c.text, c.lines)->sizeThatFits({c.width, 1000}), c.expected) << c.text << " / " << c.lines;
    }
    // Without a limit this text takes three lines, or 36 points; the limit of two cuts it to 24.
    EXPECT_EQ(label("ab cd ef", 2)->sizeThatFits({15, 1000}).height, 24);
}

// Three characters come to 25.5, already on the half-point grid, so only the height changes.
TEST_F(LabelTest, SizesAreRoundedUpToThePixelGrid) {
    // 17 points: 8.5 per character, lines of 20.4 points -> 20.5 at scale 2.
    EXPECT_EQ(label("abc", 1, 17)->sizeThatFits({}), (gfx::Size{25.5, 20.5}));
}

TEST_F(LabelTest, AttributedRunsBringTheirOwnFonts) {
    auto l = Label::create();
    gfx::AttributedString text("ab", {Font::systemFont(10)});
    text.append("CD", {Font::systemFont(20)});
    l->setAttributedText(text);
    EXPECT_EQ(l->text(), "abCD");
    // The widths add up to 2 * 5 + 2 * 10 = 30, while the height is that of the larger font's
    // line, 24.
    EXPECT_EQ(l->sizeThatFits({}), (gfx::Size{30, 24}));
    // Setting plain text discards the attributed text.
    l->setText("plain");
    EXPECT_FALSE(l->attributedText().has_value());
}

TEST_F(LabelTest, SizeToFitKeepsTheOrigin) {
    auto l = label("abcd", 0);
    l->setFrame({7, 9, 15, 100});
    // Three characters fit into the width of 15, so "abcd" takes two lines and the height drops
    // from 100 to 24.
    l->sizeToFit();
    EXPECT_EQ(l->frame(), gfx::Rect(7, 9, 15, 24));
}

TEST_F(LabelTest, ShrinksToFitTheWidthDownToTheMinimumScale) {
    auto l = label("abcdefghij", 1, 20);  // 100 points wide at 20 points
    l->setFrame({0, 0, 50, 30});
    EXPECT_EQ(l->fittedFont().pointSize(), 20);
    l->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(l->fittedFont().pointSize(), 20);  // no minimum scale: no shrinking
    // Fitting 100 points of text into 50 needs half the size, 10, which a floor of 20 * 0.25 = 5
    // allows. With 0.75 the floor is 15, and the font stops there although the text is still too
    // wide.
    l->setMinimumScaleFactor(0.25);
    EXPECT_EQ(l->fittedFont().pointSize(), 10);
    l->setMinimumScaleFactor(0.75);
    EXPECT_EQ(l->fittedFont().pointSize(), 15);
    // With room to spare the font returns to its set size and does not grow beyond it.
    l->setFrame({0, 0, 200, 30});
    EXPECT_EQ(l->fittedFont().pointSize(), 20);
}

TEST_F(LabelTest, TextRectKeepsToTheLinesThatFitTheBounds) {
    auto l = label("ab cd ef gh", 0);  // four lines of 10 points at a width of 15
    l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    // Two whole lines of 12 fit into a height of 30, and a third would need 36. The last argument
    // is a line limit, with 0 for none.
    EXPECT_EQ(l->textRectForBounds({0, 0, 15, 30}, 0), gfx::Rect(0, 0, 10, 24));
    EXPECT_EQ(l->textRectForBounds({0, 0, 15, 100}, 3), gfx::Rect(0, 0, 10, 36));
    // One line is kept even when the bounds are lower than a line.
    EXPECT_EQ(l->textRectForBounds({0, 0, 15, 5}, 0), gfx::Rect(0, 0, 10, 12));
}

TEST_F(LabelTest, DefaultsAreThePlatforms) {
    auto l = Label::create();
    EXPECT_FALSE(l->isUserInteractionEnabled());
    EXPECT_EQ(l->numberOfLines(), 1);
    EXPECT_EQ(l->lineBreakMode(), gfx::LineBreakMode::TruncateTail);
    EXPECT_EQ(l->font().pointSize(), 17);
    EXPECT_EQ(l->textColor(), gfx::Color::black());
    EXPECT_FALSE(l->backgroundColor().has_value());
    l->setHighlightedTextColor(gfx::Color::red());
    l->setHighlighted(true);
    EXPECT_EQ(l->effectiveTextColor(), gfx::Color::red());
    // Reports the platform's class name, not the C++ one.
    EXPECT_EQ(l->className(), "UILabel");
}
