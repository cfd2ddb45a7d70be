#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/PageSelectorMatching.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ui::HtmlPage;
using ui::script::PageDom;

namespace {

HtmlPage::Settings matchingPageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

// The text of a list item's marker, as litehtml draws it from the item's number.
struct ListMarkerOf : litehtml::html_tag {
    static std::string text(litehtml::html_tag& item, int number) {
        return (item.*(&ListMarkerOf::get_list_marker_text))(number);
    }
};

std::string nestedDivs(int depth, const std::string& inside) {
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<div>";
    return html + inside;
}

}  // namespace

// Queries within the combinator limit end over a page nested as deep as pages may be, with the
// elements the selector matches: each (element, step) pair is worked out once per query.
TEST(PageSelectorMatchingTest, QueriesOverDeepPagesAreMatchedInBoundedWork) {
    HtmlPage page(nestedDivs(500, "深"), matchingPageSettings());
    PageDom dom(page.document(), [] {}, {});
    const auto* matching = ui::selectorMatchingOf(*page.document());
    ASSERT_NE(matching, nullptr);
    // 500 nested divs below the body, near the depth limit (512).
    const struct {
        const char* selector;
        std::size_t found;
    } rows[] = {
        {"div", 500},
        {"span div div div div div div div div", 0},
        {"body div div div div div div div div", 493},
        {"div div div div div div div div span", 0},
        {"html > body div div div div div div div", 494},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selector);
        const auto found = dom.select(std::nullopt, row.selector);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), row.found);
        EXPECT_FALSE(matching->lastPassCut());
        // Each of the 9 steps costs each element at most one try and one search of its ancestors.
        EXPECT_LE(matching->lastPassSteps(), 2u * 9u * 512u);
    }
}

// Many rules of 8 combinators over a deep page take more matching than any page is given: the
// rules left when the budget runs out do not apply, and the page is made all the same.
TEST(PageSelectorMatchingTest, StylingPastTheBudgetIsCutShort) {
    std::string rules;
    // Each rule costs about 8,000 steps over the page.
    for (int i = 0; i < 520; ++i) rules += "span div div div div div div div div{color:red}\n";
    HtmlPage page("<style>" + rules + "</style>" + nestedDivs(500, "深"), matchingPageSettings());
    const auto* matching = ui::selectorMatchingOf(*page.document());
    ASSERT_NE(matching, nullptr);
    EXPECT_TRUE(matching->lastPassCut());
    EXPECT_EQ(matching->lastPassSteps(), ui::kMaximumMatchingSteps + 1);
}

// Styling keeps only the answers the budget counts (those of steps tried from another
// element): the first try of each of 1,000 rules on each of 1,000 elements, which the pass never
// asks again, is not kept (a page of 5,000 of each kept 25 million of them, gigabytes).
TEST(PageSelectorMatchingTest, StylingKeepsOnlyWhatTheBudgetCounts) {
    std::string html = "<style>";
    for (int i = 0; i < 1000; ++i) html += ".c" + std::to_string(i) + "{color:red}";
    html += "div p{font-style:italic}</style><div>";
    for (int i = 0; i < 1000; ++i) html += "<p class=c" + std::to_string(i) + ">x</p>";
    html += "</div>";
    HtmlPage page(html, matchingPageSettings());
    const auto* matching = ui::selectorMatchingOf(*page.document());
    ASSERT_NE(matching, nullptr);
    EXPECT_FALSE(matching->lastPassCut());
    EXPECT_GT(matching->lastPassKept(), 0u);
    EXPECT_LE(matching->lastPassKept(), matching->lastPassSteps());
    EXPECT_LT(matching->lastPassSteps(), 100000u);
    const auto paragraph = page.document()->root()->select_one(".c999");
    ASSERT_TRUE(paragraph);
    EXPECT_STREQ(paragraph->get_style_property("color", true, ""), "red");
    EXPECT_STREQ(paragraph->get_style_property("font-style", true, ""), "italic");
}

// Past the answers it may keep, matching works them out again (each try counted): what it
// finds is the same.
TEST(PageSelectorMatchingTest, MatchingKeepsAtMostItsMaximumOfAnswers) {
    HtmlPage page("<p>页</p>", matchingPageSettings());
    for (const std::size_t maximum : {std::size_t{1000}, ui::kMaximumKeptAnswers}) {
        SCOPED_TRACE(maximum);
        const auto matching = std::make_shared<ui::SelectorMatching>(ui::kMaximumMatchingSteps, maximum);
        const auto parent = ui::makeMatchingElement("div", page.document(), matching);
        parent->set_tagName("div");
        for (int i = 0; i < 1000; ++i) {
            const auto child = ui::makeMatchingElement("p", page.document(), matching);
            child->set_tagName("p");
            parent->appendChild(child);
        }
        // Each p finds its div once: 1,000 ancestors and the div's own answer.
        EXPECT_EQ(parent->select_all("div p").size(), 1000u);
        EXPECT_EQ(matching->lastPassKept(), std::min<std::size_t>(maximum, 1001));
        EXPECT_FALSE(matching->lastPassCut());
    }
}

// litehtml tests a sibling-position pseudo-class, and a sibling combinator, by walking the
// element's siblings, every time:
// each test counts the siblings it walks, the first try of a rule on an element included.
TEST(PageSelectorMatchingTest, SiblingPositionTestsCountTheSiblingsTheyWalk) {
    std::string html = "<div>";
    for (int i = 0; i < 100; ++i) html += "<p>x</p>";
    html += "</div>";
    const struct {
        const char* rule;
        std::size_t leastSteps;
    } rows[] = {
        // The first p walks 1 sibling, the last 100: 5,050 in all, whichever end they count from.
        {"p:first-child", 5050},         {"p:nth-child(2n)", 5050},   {"p:last-child", 5050},
        {"p:nth-last-of-type(2)", 5050}, {"p:only-child", 100 * 100},
        // The sibling combinators walk up to the element too.
        {"p + p", 5050},                 {"p ~ p", 5050},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        HtmlPage page("<style>" + std::string(row.rule) + "{color:#ff0000}</style>" + html, matchingPageSettings());
        const auto* matching = ui::selectorMatchingOf(*page.document());
        ASSERT_NE(matching, nullptr);
        EXPECT_GE(matching->lastPassSteps(), row.leastSteps);
        EXPECT_FALSE(matching->lastPassCut());
    }
}

// Siblings enough that one such rule walks past the budget: the elements left when it runs out
// are not matched (shown over 100 siblings, 5,050 steps, and a budget of 3,000).
TEST(PageSelectorMatchingTest, SiblingPositionTestsPastTheBudgetAreCutShort) {
    HtmlPage page("<p>页</p>", matchingPageSettings());
    const auto matching = std::make_shared<ui::SelectorMatching>(3000);
    const auto parent = ui::makeMatchingElement("div", page.document(), matching);
    for (int i = 0; i < 100; ++i) {
        const auto child = ui::makeMatchingElement("p", page.document(), matching);
        child->set_tagName("p");
        parent->appendChild(child);
    }
    const struct {
        const char* selector;
        std::size_t all;
    } rows[] = {
        {"p:nth-child(2n)", 50},
        {"p:last-child", 1},
        {"p:only-child", 0},
        {"p + p", 99},
        {"p ~ p", 99},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selector);
        const auto found = parent->select_all(row.selector);
        EXPECT_TRUE(matching->lastPassCut());
        EXPECT_LT(found.size(), std::max<std::size_t>(row.all, 1));
    }
    // Within a larger budget the same queries find them all.
    const auto ample = std::make_shared<ui::SelectorMatching>(20000);
    const auto whole = ui::makeMatchingElement("div", page.document(), ample);
    for (int i = 0; i < 100; ++i) {
        const auto child = ui::makeMatchingElement("p", page.document(), ample);
        child->set_tagName("p");
        whole->appendChild(child);
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selector);
        EXPECT_EQ(whole->select_all(row.selector).size(), row.all);
        EXPECT_FALSE(ample->lastPassCut());
    }
}

// A list's start is taken within a million either way (a roman marker is as long as its number
// is large, and numbering past the largest int is undefined); roman markers past 3999, or below
// 1, are drawn as decimal numbers.
TEST(PageSelectorMatchingTest, ListNumbersStayWithinBounds) {
    const struct {
        const char* name;
        std::string html;
        std::vector<std::string> markers;
    } rows[] = {
        {"a start at the limit", "<ol start='1000000'><li>a</li><li>b</li></ol>", {"1000000", "1000001"}},
        {"a start past it", "<ol start='2000000000'><li>a</li></ol>", {"1000000"}},
        {"a start below it", "<ol start='-2000000000'><li>a</li></ol>", {"-1000000"}},
        {"a start at the largest int", "<ol start='2147483647'><li>a</li><li>b</li></ol>", {"1000000", "1000001"}},
        {"roman up to 3999",
         "<ol style='list-style-type:upper-roman' start='3998'><li>a</li><li>b</li><li>c</li></ol>",
         {"MMMCMXCVIII", "MMMCMXCIX", "4000"}},
        {"roman from 2000000000",
         "<ol style='list-style-type:lower-roman' start='2000000000'><li>a</li></ol>",
         {"1000000"}},
        {"roman from 0", "<ol style='list-style-type:upper-roman' start='0'><li>a</li><li>b</li></ol>", {"0", "I"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HtmlPage page(row.html, matchingPageSettings());
        page.layOut(320, 480);
        const auto items = page.document()->root()->select_all("li");
        ASSERT_EQ(items.size(), row.markers.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* item = dynamic_cast<litehtml::html_tag*>(items[i].get());
            ASSERT_NE(item, nullptr);
            const char* index = item->get_attr("list_index");
            ASSERT_NE(index, nullptr);
            EXPECT_EQ(ListMarkerOf::text(*item, std::atoi(index)), row.markers[i]);
        }
    }
}

// A long list is numbered as before, in one walk of its children for all its items (a walk up to
// each item cost the square of the list's length: 50,000 items took 17 s). Laid out again, its
// numbered items are not walked again.
TEST(PageSelectorMatchingTest, AListsItemsAreNumberedInOneWalk) {
    constexpr int kItems = 3000;
    std::string html = "<ol start='5'>";
    for (int i = 0; i < kItems; ++i) html += i == 10 ? "<div>x</div><li>i</li>" : "<li>i</li>";
    html += "</ol>";
    HtmlPage page(html, matchingPageSettings());
    page.layOut(320, 480);
    const auto items = page.document()->root()->select_all("li");
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kItems));
    for (int i = 0; i < kItems; ++i) {
        const char* index = items[i]->get_attr("list_index");
        ASSERT_NE(index, nullptr) << i;
        ASSERT_EQ(std::string(index), std::to_string(5 + i));
    }
    const auto* container = ui::pageContainerOf(*page.document());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->listChildrenWalked(), static_cast<std::size_t>(kItems + 1));
    page.layOut(300, 480);
    EXPECT_EQ(container->listChildrenWalked(), static_cast<std::size_t>(kItems + 1));
}
