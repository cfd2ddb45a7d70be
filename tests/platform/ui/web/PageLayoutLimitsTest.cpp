#include "platform/foundation/net/Url.h"
#include "platform/foundation/text/HtmlCleaning.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageFloats.h"
#include "platform/ui/web/PageNesting.h"
#include "platform/ui/web/PageTableGrids.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>
#include <litehtml/table.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using ui::HtmlPage;
using ui::script::PageDom;

namespace {

HtmlPage::Settings layoutPageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

bool showsText(const HtmlPage& page, const std::string& text) {
    const auto runs = page.textRuns({0, 0, page.size().width, page.size().height});
    return std::any_of(runs.begin(), runs.end(), [&](const HtmlPage::TextRun& run) { return run.text.find(text) != std::string::npos; });
}

std::size_t floatingCount(const std::vector<litehtml::element::ptr>& elements) {
    return static_cast<std::size_t>(std::count_if(elements.begin(), elements.end(), [](const litehtml::element::ptr& element) {
        return element->get_float() != litehtml::float_none;
    }));
}

std::string repeated(const std::string& unit, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// What litehtml keeps to itself: a table's grid.
struct GridOf : litehtml::html_tag {
    static const litehtml::table_grid* of(const litehtml::element& element) {
        const auto* tag = dynamic_cast<const litehtml::html_tag*>(&element);
        return tag ? (tag->*(&GridOf::m_grid)).get() : nullptr;
    }
};

// The grid cells of the page's elements displayed as tables, one entry per table.
std::vector<std::size_t> tableGrids(const HtmlPage& page) {
    std::vector<std::size_t> grids;
    std::vector<litehtml::element::ptr> pending{page.document()->root()};
    while (!pending.empty()) {
        const auto element = pending.back();
        pending.pop_back();
        const auto display = element->get_display();
        if (display == litehtml::display_table || display == litehtml::display_inline_table) {
            const auto* grid = GridOf::of(*element);
            grids.push_back(grid ? static_cast<std::size_t>(grid->rows_count()) * grid->cols_count() : 0);
        }
        for (std::size_t i = 0; i < element->get_children_count(); ++i) pending.push_back(element->get_child(static_cast<int>(i)));
    }
    return grids;
}

constexpr std::size_t kGridCells = std::size_t{1} << 20;

}  // namespace

// Each row: a table of a page or a post (cleaned first), and the grids litehtml lays the page's
// tables out on. Within 2^20 grid cells (rows by the widest row, the columns a cell spans
// counted) a table is laid out as a table; past them, as blocks with all their text, whether it
// is a table by its tag, by its style or one litehtml makes around misplaced rows (a post of
// 6.3 KB took 6.7 GB for its grid, 60,000 rows under a row of 1,000 cells 3.9 GB).
TEST(PageLayoutLimitsTest, ATableWithinTheGridLimitsIsLaidOutAsATable) {
    struct Row {
        const char* name;
        std::string html;
        bool post;
        std::vector<std::size_t> grids;
    };
    const std::string styledRows = "<p style='display:table-row'>" + repeated("<b style='display:table-cell' colspan=1000>格</b>", 2) +
                                   "<b style='display:table-cell'>末</b></p>" + repeated("<p style='display:table-row'></p>", 600);
    const std::vector<Row> rows = {
        {"cells at the limit", "<table><tr><td colspan=1000>甲</td><td colspan=24>末</td></tr>" + repeated("<tr></tr>", 1023) + "</table>",
         false, {kGridCells}},
        {"a row of 1,000 cells over rows past the limit",
         "<table>" + repeated("<td>格</td>", 999) + "<td>末</td>" + repeated("<tr></tr>", 1048) + "</table>", false, {}},
        {"rows spanned from above widen the rows below past the limit",
         "<table><tr><td rowspan=1024>甲</td><td colspan=1000>乙</td><td colspan=23>丙</td></tr>" +
             repeated("<tr><td colspan=1000>丁</td><td colspan=24>戊</td></tr>", 1022) + "<tr><td>末</td></tr></table>",
         false, {}},
        {"the post of 6.3 KB", "<table><tr>" + repeated("<td colspan=1000>格</td>", 99) + "<td colspan=1000>末</td>" + repeated("<tr>", 1000) + "</table>",
         true, {}},
        {"a table by its style", "<div style='display:table'>" + styledRows + "</div>", false, {}},
        {"rows of no table", "<div>" + styledRows + "</div>", false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string html = row.html + "<p>尾</p>";
        HtmlPage page(row.post ? fnd::cleanedHtmlFragment(html) : html, layoutPageSettings());
        page.layOut(320, 480);
        EXPECT_EQ(tableGrids(page), row.grids);
        EXPECT_TRUE(showsText(page, "末"));
        EXPECT_TRUE(showsText(page, "尾"));
    }
}

// Each row: a table measured under limits of 4 rows and 12 grid cells, and whether it keeps
// within them (the page's limits are 10,000 rows and 2^20 cells: 50,000 rows of a cell each took
// seconds, each cell walking the rows above it). Past them the table is laid out as blocks.
TEST(PageLayoutLimitsTest, ATablesRowsAndGridCellsAreCountedAsLitehtmlBuildsItsGrid) {
    const ui::TableGridLimits limits{4, 12};
    const struct {
        const char* name;
        std::string rows;
        bool within;
    } rows[] = {
        {"rows and cells at the limits", repeated("<tr><td>a</td><td>b</td><td>末</td></tr>", 4), true},
        {"a row past the limit", repeated("<tr><td>末</td></tr>", 5), false},
        {"rows in row groups", repeated("<tbody><tr><td>a</td></tr></tbody>", 4) + "<tbody><tr><td>末</td></tr></tbody>", false},
        {"a cell past the cell limit", repeated("<tr><td>a</td><td>b</td><td>c</td></tr>", 3) + "<tr><td>a</td><td colspan=3>末</td></tr>",
         false},
        {"columns spanned", "<tr><td colspan=4>a</td></tr><tr><td>b</td></tr><tr><td>末</td></tr>", true},
        {"columns spanned past the limit", "<tr><td colspan=5>a</td></tr><tr><td>b</td></tr><tr><td>末</td></tr>", false},
        {"a cell spanning the rows below pushes their cells right",
         "<tr><td rowspan=2>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>末</td></tr><tr><td>f</td></tr>", true},
        {"past the limit", "<tr><td rowspan=2>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td><td>f</td><td>末</td></tr><tr><td>g</td></tr>",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HtmlPage page("<table>" + row.rows + "</table>", layoutPageSettings());
        page.layOut(320, 480);
        const auto table = page.document()->root()->select_one("table");
        ASSERT_TRUE(table);
        EXPECT_EQ(ui::tableGridWithinLimits(*table, limits), row.within);
        EXPECT_EQ(ui::layOutLargeTableAsBlocks(*table, limits), !row.within);
        page.layOut(320, 480);
        EXPECT_EQ(tableGrids(page).size(), row.within ? 1u : 0u);
        EXPECT_TRUE(showsText(page, "末"));
    }
}

// A script's tables are measured as the page's are: a table a script widens past the limits (the
// table reads its cells again when it is styled again, here with the body's new class), and one
// in markup set into an element, are laid out as blocks with their text.
TEST(PageLayoutLimitsTest, AScriptsTablesKeepWithinTheGridLimits) {
    HtmlPage page("<table><tr><td id='c'>格</td><td>乙</td></tr>" + repeated("<tr></tr>", 1048) + "</table><div id='d'></div>",
                  layoutPageSettings());
    page.layOut(320, 480);
    ASSERT_EQ(tableGrids(page), std::vector<std::size_t>{1049 * 2});
    PageDom dom(page.document(), [&page] { page.documentChanged(); }, {});
    const auto cell = dom.select(std::nullopt, "#c");
    const auto division = dom.select(std::nullopt, "#d");
    const auto body = dom.first("body");
    ASSERT_TRUE(cell && cell->size() == 1 && division && division->size() == 1 && body);
    ASSERT_TRUE(dom.setAttribute(cell->front(), "colspan", "1000"));
    ASSERT_TRUE(dom.setAttribute(*body, "class", "wide"));
    ASSERT_TRUE(dom.setInnerHTML(division->front(), "<table><tr>" + repeated("<td colspan=1000>格</td>", 2) + "<td>丙</td></tr>" +
                                                        repeated("<tr></tr>", 600) + "</table>"));
    dom.restyle();
    page.layOutIfNeeded();
    EXPECT_EQ(tableGrids(page), std::vector<std::size_t>{});
    EXPECT_TRUE(showsText(page, "乙"));
    EXPECT_TRUE(showsText(page, "丙"));
}

// Each row: a page of floats. The first 500 float; those after them are laid out where they
// stand (litehtml's layout cost about the cube of their number: 4,000 took 29 s at every layout),
// with their text and the text after them, and stay so when the page is styled again.
TEST(PageLayoutLimitsTest, APageFloatsItsFirstFloatsOnly) {
    for (const std::size_t count : {ui::kMaximumFloats, ui::kMaximumFloats + 1}) {
        SCOPED_TRACE(count);
        std::string html;
        for (std::size_t i = 0; i < count; ++i) html += "<span style='float:left'>f" + std::to_string(i) + "</span>";
        html += "<p>尾</p>";
        HtmlPage page(html, layoutPageSettings());
        page.layOut(320, 480);
        const auto spans = page.document()->root()->select_all("span");
        ASSERT_EQ(spans.size(), count);
        EXPECT_EQ(floatingCount(spans), ui::kMaximumFloats);
        EXPECT_EQ(spans.back()->get_float() == litehtml::float_none, count > ui::kMaximumFloats);
        EXPECT_TRUE(showsText(page, "f" + std::to_string(count - 1)));
        EXPECT_TRUE(showsText(page, "尾"));

        PageDom dom(page.document(), [&page] { page.documentChanged(); }, {});
        const auto body = dom.first("body");
        ASSERT_TRUE(body);
        ASSERT_TRUE(dom.setAttribute(*body, "class", "again"));
        dom.restyle();
        page.layOutIfNeeded();
        EXPECT_EQ(floatingCount(page.document()->root()->select_all("span")), ui::kMaximumFloats);
    }
}

// Each row: a page's text, and the text of its body kept under a limit of 100 text pieces
// (litehtml makes an element of each word, blank and CJK character: 1 MB of "a " took 314 MB),
// each counted once more for every inline element it lies in (500 nested spans around 100,000
// words took 11 s). The text past the limit is left out, from the piece that reaches past it on;
// a style sheet or script is kept whole or left out whole.
TEST(PageLayoutLimitsTest, APageKeepsItsFirstTextPieces) {
    struct Row {
        const char* name;
        std::string html;
        std::string kept;
    };
    ui::MarkupLimits limits;
    limits.maximumTextPieces = 100;
    const std::vector<Row> rows = {
        {"words and blanks at the limit", "<p>" + repeated("a ", 50) + "</p>", repeated("a ", 50)},
        {"a word past it", "<p>" + repeated("a ", 50) + "b</p>", repeated("a ", 50)},
        {"text in elements after it", "<p>" + repeated("a ", 50) + "</p><p>尾</p>", repeated("a ", 50)},
        {"blanks past it in pre", "<pre>x" + repeated(" ", 100) + "</pre>", "x" + repeated(" ", 99)},
        {"characters past it", "<p>" + repeated("字", 101) + "</p>", repeated("字", 100)},
        {"words in two inline elements count three times", "<p><span><b>" + repeated("a ", 17) + "</b></span></p>",
         repeated("a ", 16) + "a"},
        {"a style sheet past it", "<style>/*" + repeated(" ", 99) + "*/</style><p>字</p>", "字"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string limited = ui::withinMarkupLimits(row.html, limits);
        if (row.name == rows.front().name) EXPECT_EQ(limited, row.html);
        EXPECT_EQ(limited.find("/*"), std::string::npos);
        HtmlPage page(limited, layoutPageSettings());
        const auto body = page.document()->root()->select_one("body");
        ASSERT_TRUE(body);
        litehtml::tstring text;
        body->get_text(text);
        EXPECT_EQ(text, row.kept);
    }
}

