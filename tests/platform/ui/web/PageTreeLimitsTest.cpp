#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/HtmlAttributeLimit.h"
#include "platform/foundation/text/HtmlCleaning.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageNesting.h"
#include "platform/ui/web/PageTagPass.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <gumbo.h>
#include <litehtml/litehtml.h>
#include <litehtml/table.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ui::HtmlPage;
using ui::script::PageDom;

namespace {

HtmlPage::Settings limitedPageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

// What litehtml keeps to itself: an element's attributes and a table's grid.
struct LitehtmlInside : litehtml::html_tag {
    static std::size_t attributeCount(const litehtml::element& element) {
        const auto* tag = dynamic_cast<const litehtml::html_tag*>(&element);
        return tag ? (tag->*(&LitehtmlInside::m_attrs)).size() : 0;
    }
    static int columnCount(const litehtml::element& table) {
        const auto* tag = dynamic_cast<const litehtml::html_tag*>(&table);
        if (!tag || !(tag->*(&LitehtmlInside::m_grid))) return -1;
        return (tag->*(&LitehtmlInside::m_grid))->cols_count();
    }
};

litehtml::element::ptr firstOf(const HtmlPage& page, const std::string& selector) {
    return page.document()->root()->select_one(selector);
}

// The elements of the page's tree (text pieces are none).
std::size_t tagCount(const HtmlPage& page) {
    std::size_t count = 0;
    std::vector<litehtml::element::ptr> pending{page.document()->root()};
    while (!pending.empty()) {
        const auto element = pending.back();
        pending.pop_back();
        if (dynamic_cast<const litehtml::html_tag*>(element.get())) ++count;
        for (std::size_t i = 0; i < element->get_children_count(); ++i) pending.push_back(element->get_child(static_cast<int>(i)));
    }
    return count;
}

std::string pageText(const HtmlPage& page) {
    litehtml::tstring text;
    page.document()->root()->get_text(text);
    return text;
}

// " a0=v a1=v ...": `count` attributes.
std::string numberedAttributes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=v";
    return text;
}

}  // namespace

// Each row: the colspan or rowspan of a cell in a user's post (cleaned, then shown as a page),
// the span the cell keeps and the columns of its laid-out table. Spans are read as browsers read
// them: colspan at most 1000, rowspan at most 65534; what is no number, 0 or negative spans 1
// (litehtml made one grid cell for every column spanned: fifty million took gigabytes).
TEST(PageTreeLimitsTest, ACellSpansAtMostAsManyColumnsAndRowsAsBrowsersAllow) {
    struct Row {
        const char* attribute;
        std::string value;
        std::string kept;
        int columns;
    };
    const std::vector<Row> rows = {
        {"colspan", "50000000", "1000", 1000},
        {"colspan", "5000", "1000", 1000},
        {"colspan", "1000", "1000", 1000},
        {"colspan", "99999999999999999999", "1000", 1000},
        {"colspan", " +7px", "7", 7},
        {"colspan", "0", "1", 1},
        {"colspan", "-3", "1", 1},
        {"colspan", "many", "1", 1},
        {"rowspan", "70000", "65534", 1},
        {"rowspan", "65534", "65534", 1},
        {"rowspan", "-1", "1", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.attribute) + "=" + row.value);
        const std::string post = "<table><tr><td " + std::string(row.attribute) + "=\"" + row.value + "\">格</td></tr></table>";
        HtmlPage page(fnd::cleanedHtmlFragment(post), limitedPageSettings());
        page.layOut(320, 480);
        const auto cell = firstOf(page, "td");
        ASSERT_TRUE(cell);
        EXPECT_STREQ(cell->get_attr(row.attribute), row.kept.c_str());
        EXPECT_EQ(LitehtmlInside::columnCount(*firstOf(page, "table")), row.columns);
    }
}

// A page's script sets a span (its attribute, or markup holding the cell): the cell keeps it
// within the browsers' limits as well. The table reads its cells again when it is restyled (here
// with the body's new class).
TEST(PageTreeLimitsTest, SpansAScriptSetsAreKeptWithinTheLimits) {
    HtmlPage page("<table><tr><td id='c'>格</td></tr></table><div id='d'></div>", limitedPageSettings());
    page.layOut(320, 480);
    PageDom dom(page.document(), [&page] { page.documentChanged(); }, {});
    const auto cell = dom.select(std::nullopt, "#c");
    const auto body = dom.first("body");
    ASSERT_TRUE(cell && cell->size() == 1 && body);
    ASSERT_TRUE(dom.setAttribute(cell->front(), "colspan", "50000000"));
    ASSERT_TRUE(dom.setAttribute(*body, "class", "wide"));
    dom.restyle();
    page.layOutIfNeeded();
    EXPECT_STREQ(firstOf(page, "td")->get_attr("colspan"), "1000");
    EXPECT_EQ(LitehtmlInside::columnCount(*firstOf(page, "table")), 1000);

    const auto division = dom.select(std::nullopt, "#d");
    ASSERT_TRUE(division && division->size() == 1);
    ASSERT_TRUE(dom.setInnerHTML(division->front(), "<table id='t'><tr><td colspan=2>甲</td><td colspan=70000000>乙</td></tr></table>"));
    dom.restyle();
    page.layOutIfNeeded();
    EXPECT_EQ(LitehtmlInside::columnCount(*firstOf(page, "#t")), 1002);
}

// Each row: a page of many elements, and how many of them it keeps under a limit of 20 (the
// parser's own html, head and body counted): past the limit elements are left out, their text
// kept and the text after them too. Comments count as elements (litehtml makes one of each, and
// took 456 MB for 300,000 empty elements). Pages and fragments are read within
// HtmlPage::kMaximumElements; a page near it takes a minute to lay out in the sanitized build, so
// the rows use a smaller limit.
TEST(PageTreeLimitsTest, APageKeepsItsFirstElementsAndAllItsText) {
    struct Row {
        const char* name;
        std::string unit;
        std::size_t units;
        std::size_t kept;
    };
    ui::MarkupLimits limits;
    limits.maximumElements = 20;
    const std::vector<Row> rows = {
        {"at the limit", "<b>字</b>", 17, 20},
        {"one past it", "<b>字</b>", 18, 20},
        {"nested", "<span>字", 300, 20},
        {"comments past it", "<!--注-->", 18, 3},
        {"300 line breaks", "<br>", 300, 20},
        {"300 end tags of no paragraph (the parser makes one for each)", "</p>", 300, 20},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string html = "字";
        for (std::size_t i = 0; i < row.units; ++i) html += row.unit;
        html += "尾";
        const std::string limited = ui::withinMarkupLimits(html, limits);
        if (row.kept == 20 && row.units == 17) EXPECT_EQ(limited, html);
        HtmlPage page(limited, limitedPageSettings());
        EXPECT_EQ(tagCount(page), row.kept);
        const std::string text = pageText(page);
        ASSERT_GE(text.size(), 6u);
        EXPECT_EQ(text.substr(text.size() - 3), "尾");
        if (row.unit.find("字") != std::string::npos) EXPECT_EQ(text.size(), 3 * (row.units + 2));
    }
}

// The parser copies its stack of open elements into every parse error it records: markup that
// makes more errors than the limit is written back as the parser read it, so that litehtml's
// own reading of what comes back (which records every error) stays within the limit. The text
// stays.
TEST(PageTreeLimitsTest, MarkupPastTheLimitOfParseErrorsIsWrittenBack) {
    struct Row {
        const char* name;
        int depth;
        std::size_t strayEndTags;
        bool unchanged;
    };
    const ui::MarkupLimits limits;
    const std::vector<Row> rows = {
        {"at the limit", 0, limits.maximumParseErrors, true},
        {"one past it", 0, limits.maximumParseErrors + 1, false},
        {"20,000 at depth 500", 500, 20000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string html = "<!DOCTYPE html><body>";
        for (int i = 0; i < row.depth; ++i) html += "<div>";
        for (std::size_t i = 0; i < row.strayEndTags; ++i) html += "</x>";
        html += "后";
        for (int i = 0; i < row.depth; ++i) html += "</div>";
        const std::string limited = ui::withinMarkupLimits(html, limits);
        EXPECT_EQ(limited == html, row.unchanged);
        GumboOptions counting = kGumboDefaultOptions;
        counting.max_errors = static_cast<int>(limits.maximumParseErrors) + 1;
        GumboOutput* reading = gumbo_parse_with_options(&counting, limited.data(), limited.size());
        EXPECT_LE(reading->errors.length, limits.maximumParseErrors);
        gumbo_destroy_output(&counting, reading);
        HtmlPage page(limited, limitedPageSettings());
        EXPECT_EQ(pageText(page), "后");
    }
}

// Before the parser sees a page, a first pass leaves out the start tags and comments past twice
// the limit of elements (the parser took gigabytes for a page of millions of them).
TEST(PageTreeLimitsTest, TheFirstPassLeavesOutTagsPastTwiceTheLimit) {
    std::string html;
    for (int i = 0; i < 300; ++i) html += "<br><!---->";
    const auto fewer = ui::withTagsLeftOut(html, {512, 40});
    ASSERT_TRUE(fewer);
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += "<br><!---->";
    EXPECT_EQ(*fewer, expected);
}

// A tag keeps its first 256 attributes in the page as in the cleaner (the parsers look for each
// attribute among those of its tag read before: 40,000 took seconds); the text after it stays.
// A NUL byte the page drops cannot hide the tag.
TEST(PageTreeLimitsTest, ATagKeepsItsFirstAttributes) {
    for (const int count : {static_cast<int>(fnd::kMaximumAttributesPerTag), 300}) {
        SCOPED_TRACE(count);
        const std::string html = "<p id=x" + numberedAttributes(count - 1) + ">后</p>";
        for (const std::string& shown : {html, fnd::cleanedHtmlFragment(html), std::string("<\0", 2) + html.substr(1)}) {
            HtmlPage page(shown, limitedPageSettings());
            const auto paragraph = firstOf(page, "p");
            ASSERT_TRUE(paragraph);
            EXPECT_EQ(LitehtmlInside::attributeCount(*paragraph), fnd::kMaximumAttributesPerTag);
            EXPECT_EQ(pageText(page), "后");
        }
    }
}
