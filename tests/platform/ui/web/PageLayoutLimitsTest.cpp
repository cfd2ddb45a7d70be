#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageFloats.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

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

}  // namespace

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
