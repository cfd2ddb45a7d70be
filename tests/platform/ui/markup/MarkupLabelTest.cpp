/*
 * Checks markup from parsing to drawing: MarkupText turns tags and entities into styled pieces,
 * and MarkupLabel lays those out as lines and atoms, finds links and loads pictures. Most layout
 * tests install a fixed measurer with known glyph widths, so expected sizes can be worked out by
 * hand. The installed measurer is shared state, so it must be set before a label measures
 * anything. Picture tests use a loopback server or files under the test's home folder and check
 * both the size a picture takes and whether it was loaded at all.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <filesystem>
#include <map>
#include <mutex>

#include <sys/stat.h>

using ui::MarkupLabel;
using ui::MarkupText;

namespace {

// Claims to respond to the link operation alone and keeps the tapped URLs in order, so a doubled
// call would show up as a second entry.
class RecordingDelegate : public ui::MarkupLabelDelegate {
public:
    bool responds(Op op) const override { return op == Op::MarkupLabelDidSelectLinkWithURL; }
    void markupLabelDidSelectLinkWithURL(MarkupLabel&, const std::string& url) override { urls.push_back(url); }
    std::vector<std::string> urls;
};

// The fixed measurer, counting the texts it is asked to lay out.
class CountingMeasurer final : public gfx::TextMeasurer {
public:
    using TextMeasurer::layout;
    gfx::TextLayout layout(const gfx::AttributedString& text, const gfx::Font& font, double maxWidth,
                           gfx::LineBreakMode mode, int maxLines) const override {
        {
            // The lock covers the count only and is released before the layout is done. Texts are
            // counted by their string, so requests for the same text with another font or width
            // add to the same number.
            const std::lock_guard lock(mutex_);
            ++asked_[text.string()];
        }
        return fixed_.layout(text, font, maxWidth, mode, maxLines);
    }
    int timesAsked(const std::string& text) const {
        const std::lock_guard lock(mutex_);
        // A text that was never asked for counts as 0, and find avoids adding an entry for it.
        const auto found = asked_.find(text);
        return found == asked_.end() ? 0 : found->second;
    }

private:
    gfx::FixedTextMeasurer fixed_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> asked_;
};

// Lays `markup` out in a new label (no label-level reuse), wide enough for one line.
void layOutOnce(const std::string& markup) {
    auto label = MarkupLabel::create({0, 0, 1000, 0});
    label->setText(markup);
    label->sizeThatFits({1000, 1e6});
}

}  // namespace

class MarkupTextTest : public ::testing::Test {};

TEST_F(MarkupTextTest, TagsAndEntitiesBecomePlainText) {
    struct Case {
        std::string markup;
        std::string plain;
    };
    // Input that cannot be understood stays as written: an unknown entity, bad hex digits,
    // character zero, or a "<" with no ">" after it. An unknown tag goes but its text stays, and a
    // stray closing tag changes nothing. Paragraphs break lines only between texts, so there is no
    // newline at the start or end. A picture adds no characters, which leaves the two spaces
    // around it side by side. As for numbers, &#20013; is U+4E2D and &#x41; is "A".
    const std::vector<Case> cases = {
        {"<b>bold</b> and <strong>strong</strong>", "bold and strong"},
        {"&lt;b&gt; &amp; &quot;q&quot; &#20013;&#x41;&nbsp;x", "<b> & \"q\" 中A\xC2\xA0x"},
        {"&bogus; & &#xZZ; &#0;", "&bogus; & &#xZZ; &#0;"},
        {"<blink>kept</blink> text", "kept text"},
        {"a < b and c<d", "a < b and c<d"},
        {"one<br>two<br/>three", "one\ntwo\nthree"},
        {"<p>first</p><p>second</p>", "first\nsecond"},
        {"lead<p>para</p>tail", "lead\npara\ntail"},
        {"x<span>in</span> y</span></span>", "xin y"},
        {"smile <img src=\"1.gif\"> done", "smile  done"},
        {"unclosed <b tail", "unclosed <b tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(MarkupText::parse(c.markup).plainText(), c.plain);
    }
}

TEST_F(MarkupTextTest, StylesFromTags) {
    const auto text = MarkupText::parse(
        "<a href='http://quorvex.test/p?a=1&amp;b=2'>L</a><font color=\"#FF0000\" face=\"Noto\" size=\"3\">F</font>"
        "<span style=\"color: #00ff00; font-size: 20px; font-weight: bold\">S</span><i><u>IU</u></i>"
        "<IMG SRC=\"s.gif\" WIDTH=\"20\" height=30>");
    const auto& pieces = text.pieces();
    // One piece for each run of equal style: the link, the font text, the span, the nested italic
    // and underline, and the picture.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].style.link, "http://quorvex.test/p?a=1&b=2");
    EXPECT_EQ(pieces[1].style.color, gfx::Color::fromHex(0xFF0000));
    EXPECT_EQ(pieces[1].style.face, "Noto");
    EXPECT_EQ(pieces[1].style.size, 16.0);  // HTML size 3
    EXPECT_EQ(pieces[2].style.color, gfx::Color::fromHex(0x00FF00));
    EXPECT_EQ(pieces[2].style.size, 20.0);
    EXPECT_TRUE(pieces[2].style.bold);
    EXPECT_TRUE(pieces[3].style.italic && pieces[3].style.underline);
    EXPECT_EQ(pieces[4].kind, ui::MarkupPiece::Kind::Image);
    // Tag and attribute names match in any case, and the unquoted height is read like the quoted
    // width.
    EXPECT_EQ(pieces[4].image, (ui::MarkupImage{"s.gif", 20, 30}));
}

TEST_F(MarkupTextTest, FontSizesAreCheckedBeforeConversionAndKeptDrawable) {
    // A bare whole number from 1 to 7 is an HTML size step, so "3" gives 16 and "7" gives 48.
    // Anything else is taken as the size itself: "8" gives 8, "3.5" gives 3.5 and "3px" gives 3.
    // Results above 200 are cut to 200, as with "250pt". Zero, negatives, text without a number,
    // and values that are not finite, such as "1e999" which overflows a double, give no size.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"3", 16.0},           {"7", 48.0},          {"8", 8.0},    {"3.5", 3.5},  {"3px", 3.0},
        {"1e69px", 200.0},     {"1e69", 200.0},      {"250pt", 200.0}, {"1e308", 200.0},
        {"1e999", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"-4", std::nullopt},
        {"0", std::nullopt},   {"px", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, size] : cases) EXPECT_EQ(MarkupText::parseFontSize(text), size) << text;
    // The same cap has to hold on both ways into a style, the font attribute and the CSS
    // declaration.
    const auto text = MarkupText::parse("<font size=\"1e69px\">A</font><span style=\"font-size: 9e300px; font-weight: bold\">B</span>");
    const auto& pieces = text.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].style.size, 200.0);
    EXPECT_EQ(pieces[1].style.size, 200.0);
}

TEST_F(MarkupTextTest, PicturesPastTheLimitAreLeftOutAndTheTextKept) {
    // Runs at the limit, one past it and at a fixed large count; the min below gives the expected
    // number for each.
    for (const std::size_t count : {MarkupText::kMostPictures, MarkupText::kMostPictures + 1, std::size_t{2000}}) {
        SCOPED_TRACE(count);
        std::string markup = "many";
        for (std::size_t index = 0; index < count; ++index) markup += " <img src=\"p" + std::to_string(index) + ".png\">";
        const auto text = MarkupText::parse(markup + " end");
        std::vector<std::string> sources;
        for (const auto& piece : text.pieces())
            if (piece.kind == ui::MarkupPiece::Kind::Image) sources.push_back(piece.image.src);
        ASSERT_EQ(sources.size(), std::min(count, MarkupText::kMostPictures));
        // The last source kept has index size - 1, so it is the first pictures that survive and
        // the later ones that are dropped.
        EXPECT_EQ(sources.back(), "p" + std::to_string(sources.size() - 1) + ".png");
        EXPECT_EQ(text.plainText().substr(0, 4), "many");
        EXPECT_EQ(text.plainText().substr(text.plainText().size() - 3), "end");
    }
}

class MarkupLabelTest : public ManualClockTest {
protected:
    void SetUp() override {
        // Installed before the label exists, so that nothing is measured with another measurer's
        // widths.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        label = MarkupLabel::create({0, 0, 40, 0});
        label->setFont(gfx::Font::systemFont(10));  // Latin 5 pt, CJK 10 pt, lines 12 pt
        label->setLineSpacing(0);
    }
    std::shared_ptr<MarkupLabel> label;
};

TEST_F(MarkupLabelTest, OptimumSizesWithTheFixedMeasurer) {
    struct Case {
        std::string markup;
        double lineSpacing;
        gfx::Size fits;  // sizeThatFits at width 40
    };
    // At 40 pt, "aaaa bbbb" would need 20 + 5 + 20 = 45, so each word gets its own line: 3 x 12 =
    // 36 high, and 42 with two gaps of 3. The space at a break does not count towards the width,
    // which stays 20. Eleven Latin letters need 55, so eight fill the first line and three go to
    // the second. An "A" at 20 px is 10 wide and 24 high, which sets the height of the whole line.
    const std::vector<Case> cases = {
        {"", 0, {0, 0}},
        {"hello", 0, {25, 12}},
        {"ab cd", 0, {25, 12}},
        {"aaaa bbbb cccc", 0, {20, 36}},
        {"aaaa bbbb cccc", 3, {20, 42}},
        {"abcdefghijk", 0, {40, 24}},           // a word wider than the line breaks between characters
        {"中文中文字", 0, {40, 24}},             // CJK breaks between characters
        {"a<br>b", 0, {5, 24}},
        {"a\n\nb", 0, {5, 36}},
        {"<font size=\"20px\">A</font>b", 0, {15, 24}},
        {"x<img src=\"none.gif\" width=\"20\" height=\"30\">", 0, {25, 30}},
        {"<img src=\"none.gif\" width=\"80\" height=\"10\">", 0, {40, 5}},  // scaled to the width
        {"<img src=\"none.gif\">", 0, {12, 12}},                          // unknown picture: one line square
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        // One label serves all cases, so the spacing must be set each time or the 3 from one case
        // would carry into the next.
        label->setLineSpacing(c.lineSpacing);
        label->setText(c.markup);
        EXPECT_EQ(label->sizeThatFits({40, 1e6}), c.fits);
        // The optimum size keeps the label's own width of 40 even when the text is narrower; only
        // the height comes from the layout.
        EXPECT_EQ(label->optimumSize(), (gfx::Size{40, c.fits.height}));
    }
}

TEST_F(MarkupLabelTest, TheWidthOfATokenIsKeptUpTo64BytesAndForTheInstalledMeasurerOnly) {
    struct Case {
        std::size_t bytes;
        int asked;  // for two layouts
    };
    // At 64 bytes the second label reuses the width found for the first, so the measurer is asked
    // once. At 65 bytes nothing is kept and both layouts ask. A new measurer for each case starts
    // the count at zero.
    for (const Case c : {Case{64, 1}, Case{65, 2}}) {
        auto counting = std::make_shared<CountingMeasurer>();
        gfx::TextMeasurer::install(counting);
        const std::string word(c.bytes, 'w');
        layOutOnce(word);
        layOutOnce(word);
        EXPECT_EQ(counting->timesAsked(word), c.asked) << c.bytes;
    }
    // Another measurer installed measures afresh what the one before it measured.
    auto first = std::make_shared<CountingMeasurer>();
    gfx::TextMeasurer::install(first);
    layOutOnce("kept");
    auto second = std::make_shared<CountingMeasurer>();
    gfx::TextMeasurer::install(second);
    layOutOnce("kept");
    // Still 1 after the second layout, so that request went to the new measurer and the old one
    // was not consulted again.
    EXPECT_EQ(first->timesAsked("kept"), 1);
    EXPECT_EQ(second->timesAsked("kept"), 1);
}

TEST_F(MarkupLabelTest, AlignmentAndDrawnLayoutMatchTheMeasure) {
    label->setText("ab cd efg");
    label->setTextAlignment(gfx::TextAlignment::Center);
    const auto& layout = label->currentLayout();
    ASSERT_EQ(layout.lines.size(), 2u);
    // "ab cd" takes 25; adding a space and "efg" would make 45, so "efg" wraps. Centred in 40, the
    // first line starts at (40 - 25) / 2 = 7.5.
    EXPECT_DOUBLE_EQ(layout.lines[0].width, 25);
    EXPECT_DOUBLE_EQ(layout.atoms[layout.lines[0].atoms.front()].frame.origin.x, 7.5);
    EXPECT_DOUBLE_EQ(layout.atoms[layout.lines[1].atoms.front()].frame.origin.y, 12);
    EXPECT_EQ(layout.size, label->sizeThatFits({40, 1e6}));
    label->setTextColor(gfx::Color::fromHex(0x999999));
    // The layout is fetched again after the colour change, because the new colour must reach the
    // atoms and not just the label.
    EXPECT_EQ(label->currentLayout().atoms.front().color, gfx::Color::fromHex(0x999999));
}

TEST_F(MarkupLabelTest, LinkTapReachesDelegateAndCallback) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    // Widened from 40 to 200 so the text stays on one line; "go " takes 15 pt, which is where the
    // link begins.
    label->setFrame({0, 0, 200, 40});
    label->setText("go <a href=\"http://quorvex.test/x\">here</a> now");
    window->addSubview(label);
    auto delegate = std::make_shared<RecordingDelegate>();
    label->setDelegate(delegate);
    std::vector<std::string> called;
    label->onLinkTapped = [&](const std::string& url) { called.push_back(url); };
    EXPECT_EQ(label->linkAtPoint({20, 6}), "http://quorvex.test/x");
    // A point on plain text gives an empty string, not an error.
    EXPECT_EQ(label->linkAtPoint({5, 6}), "");
    window->tap(gfx::Point{5, 6});  // "go"
    EXPECT_TRUE(delegate->urls.empty());
    window->tap(gfx::Point{20, 6});  // "here" spans x 15..35
    EXPECT_EQ(delegate->urls, (std::vector<std::string>{"http://quorvex.test/x"}));
    EXPECT_EQ(called, delegate->urls);
    // A link looks like one by default.
    const auto& atoms = label->currentLayout().atoms;
    const auto link = std::find_if(atoms.begin(), atoms.end(), [](const auto& a) { return !a.link.empty(); });
    ASSERT_NE(link, atoms.end());
    EXPECT_TRUE(link->underline);
    EXPECT_EQ(link->color, label->linkColor());
}

TEST_F(MarkupLabelTest, RelativePictureLoadsAgainstTheBaseUrlAndRelaysOut) {
    qvtest::LoopbackServer server;
    server.route("GET", "/smilies/1.png", [](const auto&) {
        qvtest::Reply reply;
        const gfx::Bytes png = gfx::Image::filled(gfx::Color::red(), {8, 6}).pngData();
        reply.body.assign(png.begin(), png.end());
        reply.contentType = "image/png";
        return reply;
    });
    // The trailing slash matters: "1.png" is resolved inside /smilies/, where the route is.
    label->setBaseUrl(server.url("/smilies/"));
    label->setText("<img src=\"1.png\">");
    EXPECT_EQ(label->sizeThatFits({40, 1e6}), (gfx::Size{12, 12}));  // not here yet: one line square
    // Measures again on each turn until the size becomes the picture's own 8 x 6, with no new
    // setText to prompt it.
    ASSERT_TRUE(qvtest::runUntil([&] { return label->sizeThatFits({40, 1e6}) == gfx::Size{8, 6}; }));
    // The repeated measuring above must not start further requests for the same picture.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(label->currentLayout().atoms.front().image.isNull());
}

TEST_F(MarkupLabelTest, LocalPicturesComeOnlyFromItsOwnFolder) {
    const auto folder = qvtest::appHome() / "copies";
    std::filesystem::create_directories(folder / "inner");
    const auto picture = gfx::Image::filled(gfx::Color::red(), {8, 6});
    ASSERT_TRUE(picture.writePng(folder / "own.png"));
    ASSERT_TRUE(picture.writePng(folder / "inner" / "deeper.png"));
    ASSERT_TRUE(picture.writePng(qvtest::appHome() / "outside.png"));
    // Opening a FIFO for reading normally blocks until something writes to it, so a label that
    // simply opened this file would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    const std::string own = (folder / "own.png").string();
    struct Case {
        std::string src;
        bool withFolder;
        bool shown;
    };
    // A picture must lie directly in the folder: a subfolder is refused, and so is any way out
    // through "..", whether plain or percent-encoded. A file URL may name no host or localhost,
    // but no other. /dev/zero never ends, so reading it as a file would not finish.
    const std::vector<Case> cases = {
        {own, false, false},  // without a folder no file is read
        {own, true, true},
        {"file://" + own, true, true},
        {"file://localhost" + own, true, true},
        {"file://elsewhere" + own, true, false},
        {(folder / "inner" / "deeper.png").string(), true, false},
        {(folder / ".." / "outside.png").string(), true, false},
        {"file://" + folder.string() + "/%2e%2e/outside.png", true, false},
        {"file://" + folder.string() + "/..%2foutside.png", true, false},
        {"/dev/zero", true, false},
        {"file:///dev/zero", true, false},
        {(folder / "pipe.png").string(), true, false},  // a FIFO inside the folder: refused, not waited on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        // A new label for each case, so a folder set earlier cannot let a later picture through.
        auto shown = MarkupLabel::create({0, 0, 40, 0});
        if (c.withFolder) shown->setLocalPictureFolder(folder);
        shown->setText("<img src=\"" + c.src + "\">");
        const auto& atoms = shown->currentLayout().atoms;
        // A refused picture still leaves its one atom in the layout, only without an image.
        ASSERT_EQ(atoms.size(), 1u);
        EXPECT_EQ(!atoms.front().image.isNull(), c.shown);
    }
}

TEST_F(MarkupLabelTest, AMeasuringLabelKeepsSizesAndLoadsNothingRemote) {
    qvtest::LoopbackServer server;
    // The route exists so that an unwanted request would be answered and counted.
    server.route("GET", "/p.png", [](const auto&) { return qvtest::Reply{}; });
    const auto folder = qvtest::appHome() / "copies";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(gfx::Image::filled(gfx::Color::red(), {8, 30}).writePng(folder / "tall.png"));
    label->setLoadsRemotePictures(false);
    label->setKeepsPictureSizesOnly(true);
    label->setLocalPictureFolder(folder);
    label->setText("<img src=\"" + (folder / "tall.png").string() + "\"><img src=\"" + server.url("/p.png") + "\">");
    // The local picture gives 8 x 30 and the remote one 12 x 12, so side by side they take 20 x
    // 30.
    EXPECT_EQ(label->sizeThatFits({40, 1e6}), (gfx::Size{20, 30}));  // the remote one: a one-line square
    for (const auto& atom : label->currentLayout().atoms) EXPECT_TRUE(atom.image.isNull());
    // With the file gone, the next measure can only use the remembered size: 5 for "x" plus 8
    // gives 13. An unknown picture would give 17 x 12 instead.
    std::filesystem::remove(folder / "tall.png");
    label->setText("x<img src=\"" + (folder / "tall.png").string() + "\">");
    EXPECT_EQ(label->sizeThatFits({40, 1e6}), (gfx::Size{13, 30})) << "the size read before is kept";
    // Waits first, so that a request started late would still be in the count.
    qvtest::waitForLoadsToEnd();
    EXPECT_EQ(server.requestCount(), 0u);
}

class MarkupLabelDrawingTest : public ::testing::Test {};

TEST_F(MarkupLabelDrawingTest, DrawnInkStaysInsideTheMeasuredSize) {
    // The program's measurer (Pango): everything drawn lies within the optimum size.
    auto label = MarkupLabel::create({0, 0, 120, 400});
    label->setFont(gfx::Font::systemFont(14));
    label->setText("<b>Bold</b> <font color=\"#ff0000\">red</font> <u>under</u> 中文混排 <a href=\"x\">link</a> "
                   "and a longer tail of words");
    const gfx::Size fits = label->sizeThatFits({120, 1e6});
    ASSERT_GT(fits.height, 0);
    // At scale 1 a pixel row equals a point, so rows can be compared with the measured height
    // directly.
    const gfx::Image picture = ui::renderToImage(label, 1);
    int inkRows = 0;
    int lastInkRow = -1;
    for (int y = 0; y < picture.pixelHeight(); ++y) {
        for (int x = 0; x < picture.pixelWidth(); ++x) {
            // Any pixel that is not fully transparent counts as ink. The break leaves the row at
            // its first such pixel, so a row is counted once and lastInkRow ends as the lowest
            // one.
            if (picture.colorAt(x, y).a > 0) {
                lastInkRow = y;
                ++inkRows;
                break;
            }
        }
    }
    EXPECT_GT(inkRows, 10);
    EXPECT_LT(lastInkRow, fits.height + 1);
    // The lower bound makes sure the last line was really drawn: at 14 pt it allows 21 points of
    // slack, so a measured height of 60 needs ink below row 39.
    EXPECT_GT(lastInkRow, fits.height - label->font().pointSize() * 1.5);
}
