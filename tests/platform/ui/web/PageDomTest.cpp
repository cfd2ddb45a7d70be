#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

#include <memory>
#include <optional>

using ui::HtmlPage;
using ui::script::PageDom;

namespace {

HtmlPage::Settings pageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

PageDom::Id onlyMatch(PageDom& dom, const std::string& selector) {
    const auto ids = dom.select(std::nullopt, selector).value_or(std::vector<PageDom::Id>{});
    EXPECT_EQ(ids.size(), 1u) << selector;
    return ids.empty() ? -1 : ids.front();
}

}  // namespace

// The numbers scripts know elements by do not keep the elements: one that leaves the page
// through its ancestor's new markup, and that nothing else holds, is gone, its number with it.
TEST(PageDomTest, ElementsRemovedFromThePageAreNotKeptByTheirNumbers) {
    HtmlPage page("<div id='box'><section><p id='x'>甲</p></section></div>", pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const PageDom::Id box = onlyMatch(dom, "#box");
    const PageDom::Id paragraph = onlyMatch(dom, "#x");
    const std::weak_ptr<litehtml::element> watched = dom.element(paragraph);
    ASSERT_FALSE(watched.expired());

    ASSERT_TRUE(dom.setInnerHTML(box, "<b>新</b>"));
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(dom.element(paragraph), nullptr);
    EXPECT_TRUE(dom.select(std::nullopt, "#x")->empty());
    EXPECT_EQ(dom.textContent(box), "新");
}

// litehtml tries every ancestor for each step of a selector: queries are matched up to 8
// combinators and refused past them.
TEST(PageDomTest, SelectorsPastTheCombinatorLimitAreRefused) {
    HtmlPage page("<div><div><div><div><div><div><div><div><div><p id='x'>深</p></div></div></div></div></div></div></div></div></div>",
                  pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const auto eight = dom.select(std::nullopt, "div div div div div > div div div p");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->size(), 1u);
    EXPECT_FALSE(dom.select(std::nullopt, "div div div div div > div div div div p"));
}

// A fragment the parser would nest ever deeper (each <div> stays open past the </b>) is cut at
// the depth limit before it is parsed; one past the fragment limit is refused unread.
TEST(PageDomTest, MisnestedFragmentsAreCutAtTheDepthLimit) {
    HtmlPage page("<div id='box'></div>", pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const PageDom::Id box = onlyMatch(dom, "#box");
    const auto repeated = [](int times) {
        std::string html;
        for (int i = 0; i < times; ++i) html += "<b><div></b>";
        return html + "尾";
    };
    // 87,000 times is just within the fragment limit, 100,000 past it.
    EXPECT_TRUE(dom.setInnerHTML(box, repeated(87000)));
    EXPECT_NE(dom.textContent(box).find("尾"), std::string::npos);
    EXPECT_FALSE(dom.setInnerHTML(box, repeated(100000)));
}
