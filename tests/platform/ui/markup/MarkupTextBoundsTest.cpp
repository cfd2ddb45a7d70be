// What a hostile text costs the markup parser: floods of "<" and "&", deep nesting, long faces
// and links.
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/markup/MarkupLayout.h"
#include "platform/ui/markup/MarkupTagEnds.h"
#include "platform/ui/markup/MarkupText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::MarkupText;

namespace {

std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

}  // namespace

// Every "<" asks where its tag would end: the answers come from one pass over the text.
TEST(MarkupTextBoundsTest, TheEndsOfTagsAreFoundInOnePass) {
    constexpr std::size_t kFlood = 100'000;
    struct Case {
        const char* name;
        std::string markup;
    } cases[] = {
        {"no > at all", std::string(kFlood, '<')},
        {"one > at the end", std::string(kFlood, '<') + ">"},
        {"a > after every tenth", repeated("<<<<<<<<<>", kFlood / 10)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first ">" after each position, from a pass backwards.
        std::vector<std::size_t> nextEnd(c.markup.size(), std::string::npos);
        for (std::size_t at = c.markup.size(); at-- > 1;) {
            nextEnd[at - 1] = c.markup[at] == '>' ? at : nextEnd[at];
        }
        ui::MarkupTagEnds ends(c.markup);
        for (std::size_t lt = c.markup.find('<'); lt != std::string::npos; lt = c.markup.find('<', lt + 1)) {
            ASSERT_EQ(ends.after(lt), nextEnd[lt]) << lt;
        }
        EXPECT_LE(ends.bytesRead(), c.markup.size());
    }
}

// The floods parse to what they say, each "<" and "&" kept as text.
TEST(MarkupTextBoundsTest, FloodsOfLessThanAndAmpersandStayText) {
    constexpr std::size_t kFlood = 50'000;
    for (const std::string& markup : {std::string(kFlood, '<'), std::string(kFlood, '<') + ">",
                                      std::string(kFlood, '&'), std::string(kFlood, '&') + ";"}) {
        SCOPED_TRACE(markup.substr(markup.size() - 2));
        const auto text = MarkupText::parse(markup);
        ASSERT_EQ(text.pieces().size(), 1u);
        EXPECT_EQ(text.plainText(), markup);
    }
}

// A tag past the deepest nesting is dropped like an unknown one: its text stays, in the style
// around it, and its closing tag closes nothing. Unmatched closing tags change nothing.
TEST(MarkupTextBoundsTest, NestingPastTheDeepestKeepsTheTextOfTheDeeperTag) {
    for (const std::size_t depth : {MarkupText::kDeepestNesting, MarkupText::kDeepestNesting + 1}) {
        SCOPED_TRACE(depth);
        const std::string outer = repeated("<i>", depth - 1);
        const std::string markup = outer + "<b>deep</b>" + repeated("</u>", 1000) + "still" +
                                   repeated("</i>", depth - 1) + "after";
        const auto text = MarkupText::parse(markup);
        EXPECT_EQ(text.plainText(), "deepstillafter");
        const bool applied = depth <= MarkupText::kDeepestNesting;
        const auto& pieces = text.pieces();
        // Without its bold the deep text runs on into the italic text after it.
        ASSERT_EQ(pieces.size(), applied ? 3u : 2u);
        EXPECT_EQ(pieces[0].text, applied ? "deep" : "deepstill");
        EXPECT_TRUE(pieces[0].style.italic);
        EXPECT_EQ(pieces[0].style.bold, applied);
        if (applied) EXPECT_EQ(pieces[1].style, (ui::MarkupStyle{.italic = true}));
        EXPECT_EQ(pieces.back().text, "after");
        EXPECT_EQ(pieces.back().style, ui::MarkupStyle{});
    }
}

TEST(MarkupTextBoundsTest, AFaceLongerThanAFontNameIsIgnored) {
    for (const std::size_t length : {MarkupText::kLongestFace, MarkupText::kLongestFace + 1, std::size_t{100'000}}) {
        SCOPED_TRACE(length);
        const std::string face(length, 'N');
        const auto text = MarkupText::parse("<font face=\"" + face + "\" color=red>a<b>b</b>c</font>");
        ASSERT_EQ(text.pieces().size(), 3u);
        for (const auto& piece : text.pieces()) {
            EXPECT_EQ(piece.style.face, length <= MarkupText::kLongestFace ? face : "");
            EXPECT_EQ(piece.style.color, gfx::Color::fromHex(0xFF0000));
        }
    }
}

// However many pieces and words a link covers, its text is held once.
TEST(MarkupTextBoundsTest, ALinkIsOneCopySharedByItsPiecesAndWords) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const std::string href = "http://quorvex.test/" + std::string(100'000, 'x');
    const auto text = MarkupText::parse("<a href=\"" + href + "\">one <b>two three</b> <i>four</i></a> plain");
    const auto& pieces = text.pieces();
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(pieces[index].style.link, href) << index;
        EXPECT_TRUE(pieces[index].style.link.sharesWith(pieces[0].style.link)) << index;
    }
    EXPECT_TRUE(pieces[4].style.link.empty());
    const auto layout = ui::MarkupLayout::make(text, {}, 0, nullptr);
    std::size_t linked = 0;
    for (const auto& atom : layout.atoms) {
        if (atom.link.empty()) continue;
        ++linked;
        EXPECT_TRUE(atom.link.sharesWith(pieces[0].style.link)) << atom.text;
    }
    EXPECT_EQ(linked, 7u);  // one two three four and three spaces
    EXPECT_EQ(layout.linkAt(layout.atoms.front().frame.origin), href);
}
