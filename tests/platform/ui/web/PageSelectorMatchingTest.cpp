#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageSelectorMatching.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using ui::HtmlPage;
using ui::script::PageDom;

namespace {

HtmlPage::Settings matchingPageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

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
