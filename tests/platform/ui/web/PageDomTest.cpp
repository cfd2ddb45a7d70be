#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/script/PageDom.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Each row: calls of the page's scripts on one element under a budget of 64 stored bytes, and
// whether each is taken; one refused changes nothing. Attributes and styles count by what they
// hold now (name and value, the style attribute's whole text), texts, fragments and tag names for
// good.
TEST(PageDomTest, WhatScriptsStoreStaysWithinTheBudget) {
    using Call = std::function<bool(PageDom&, PageDom::Id)>;
    struct Step {
        Call call;
        bool taken;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const auto attribute = [](const std::string& name, std::size_t bytes) {
        return [=](PageDom& dom, PageDom::Id id) { return dom.setAttribute(id, name, std::string(bytes, 'v')); };
    };
    const auto text = [](std::size_t bytes) {
        return [=](PageDom& dom, PageDom::Id id) { return dom.setTextContent(id, std::string(bytes, 't')); };
    };
    const auto markup = [](std::size_t bytes) {
        return [=](PageDom& dom, PageDom::Id id) { return dom.setInnerHTML(id, "<b>" + std::string(bytes - 7, 'm') + "</b>"); };
    };
    // "style" and "color:" and ";" around the value: 12 bytes.
    const auto colour = [](std::size_t bytes) {
        return [=](PageDom& dom, PageDom::Id id) { return dom.setStyle(id, "color", std::string(bytes - 12, 'c')); };
    };
    const std::vector<Row> rows = {
        {"an attribute at the limit", {{attribute("data-a", 58), true}}},
        {"an attribute past it", {{attribute("data-a", 59), false}}},
        {"an attribute set anew counts in place of the old", {{attribute("data-a", 58), true}, {attribute("data-a", 58), true}}},
        {"two attributes count together", {{attribute("data-a", 26), true}, {attribute("data-b", 27), false}}},
        {"a removed attribute counts no more",
         {{attribute("data-a", 58), true},
          {[](PageDom& dom, PageDom::Id id) { dom.removeAttribute(id, "data-a"); return true; }, true},
          {attribute("data-b", 58), true}}},
        {"a style at the limit, set anew", {{colour(64), true}, {colour(64), true}}},
        {"a style past it", {{colour(65), false}}},
        {"a text at the limit", {{text(64), true}}},
        {"a text past it", {{text(65), false}}},
        {"texts count for good", {{text(32), true}, {text(33), false}}},
        {"markup at the limit", {{markup(64), true}}},
        {"markup past it", {{markup(65), false}}},
        {"markup and a text count together", {{markup(32), true}, {text(32), true}, {text(1), false}}},
        {"a tag name at the limit", {{[](PageDom& dom, PageDom::Id) { return dom.create(std::string(64, 'q')).has_value(); }, true}}},
        {"a tag name past it", {{[](PageDom& dom, PageDom::Id) { return dom.create(std::string(65, 'q')).has_value(); }, false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HtmlPage page("<p id='x'>甲</p>", pageSettings());
        PageDom::Limits limits;
        limits.storedBytes = 64;
        PageDom dom(page.document(), [] {}, limits);
        const PageDom::Id paragraph = onlyMatch(dom, "#x");
        const auto state = [&] {
            std::string held = dom.innerHTML(paragraph);
            for (const char* name : {"data-a", "data-b", "style"}) held += "|" + dom.attribute(paragraph, name).value_or("-");
            return held;
        };
        for (const auto& step : row.steps) {
            const std::string before = state();
            EXPECT_EQ(step.call(dom, paragraph), step.taken);
            if (!step.taken) EXPECT_EQ(state(), before);
        }
    }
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

// The arguments of pseudo-classes are matched by litehtml calling itself: queries whose
// arguments nest, or hold more than 8 of them, are refused like those past the combinator limit.
TEST(PageDomTest, SelectorsWhoseArgumentsNestAreRefused) {
    HtmlPage page("<div><p id='x' class='a'>甲</p><p>乙</p></div>", pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const auto one = dom.select(std::nullopt, "p:not(.a)");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
    EXPECT_TRUE(dom.select(std::nullopt, "p:not(.b):not(.c):not(.d):not(.e):not(.f):not(.g):not(.h):not(.i)"));
    EXPECT_FALSE(dom.select(std::nullopt, "p:not(.b):not(.c):not(.d):not(.e):not(.f):not(.g):not(.h):not(.i):not(.j)"));
    EXPECT_FALSE(dom.select(std::nullopt, "p:not(:not(.a))"));
    EXPECT_FALSE(dom.lastQueryCut());
}

// What scripts write to styles (a property, the whole style attribute, a presentational
// attribute) reaches the element without what uses a CSS variable, as the page's markup does.
TEST(PageDomTest, StylesScriptsWriteKeepNoVariableUse) {
    HtmlPage page("<p id='x' style='color:red'>甲</p>", pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const PageDom::Id paragraph = onlyMatch(dom, "#x");
    const struct {
        const char* name;
        std::function<bool(PageDom&)> write;
        const char* attribute;
        std::optional<std::string> held;
    } rows[] = {
        {"a property", [&](PageDom& d) { return d.setStyle(paragraph, "--a", "var(--a)"); }, "style", "color:red;"},
        {"a property set anew", [&](PageDom& d) { return d.setStyle(paragraph, "color", "var(--b) var(--b)"); },
         "style", ""},
        {"the style attribute",
         [&](PageDom& d) { return d.setAttribute(paragraph, "style", "--f:var(--f);width:1px"); }, "style",
         "width:1px"},
        {"a property beside it", [&](PageDom& d) { return d.setStyle(paragraph, "--c", "VAR(--c)"); }, "style",
         "width:1px;"},
        {"a presentational attribute", [&](PageDom& d) { return d.setAttribute(paragraph, "align", "var(--a)"); },
         "align", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.write(dom));
        EXPECT_EQ(dom.attribute(paragraph, row.attribute), row.held);
    }
    dom.restyle();
    const char* width = dom.element(paragraph)->get_style_property("width", false, nullptr);
    EXPECT_STREQ(width, "1px");
}

// Styles scripts write many times, under ever new names, are held by the style attribute alone
// (counted in the budget): the element's styles are made from it anew, not added to.
TEST(PageDomTest, StylesWrittenManyTimesHoldNoMoreThanTheAttribute) {
    HtmlPage page("<p id='x'>甲</p>", pageSettings());
    PageDom::Limits limits;
    limits.storedBytes = 4096;
    PageDom dom(
        page.document(), [] {}, limits);
    const PageDom::Id paragraph = onlyMatch(dom, "#x");
    const std::string value(1000, 'v');
    constexpr int kWrites = 100;
    for (int i = 0; i < kWrites; ++i) {
        const std::string name = "--s" + std::to_string(i);
        ASSERT_TRUE(dom.setStyle(paragraph, name, value));
        ASSERT_TRUE(dom.setStyle(paragraph, name, ""));
        ASSERT_TRUE(dom.setAttribute(paragraph, "style", "--t" + std::to_string(i) + ":" + value));
    }
    const auto held = [&] {
        std::size_t bytes = 0;
        for (int i = 0; i < kWrites; ++i) {
            for (const auto& name : {"--s" + std::to_string(i), "--t" + std::to_string(i)}) {
                bytes += std::strlen(dom.element(paragraph)->get_style_property(name.c_str(), false, ""));
            }
        }
        return bytes;
    };
    EXPECT_LE(held(), limits.storedBytes);
    dom.restyle();
    EXPECT_EQ(held(), value.size());
}

// A fragment the parser would nest ever deeper (each <div> stays open past the </b>) is cut at
// the depth limit before it is parsed; one past the fragment limit is refused unread.
TEST(PageDomTest, MisnestedFragmentsAreCutAtTheDepthLimit) {
    HtmlPage page("<div id='box'></div>", pageSettings());
    PageDom dom(page.document(), [] {}, {});
    const PageDom::Id box = onlyMatch(dom, "#box");
    const auto repeated = [](int times, const std::function<std::string(int)>& markup) {
        std::string html;
        for (int i = 0; i < times; ++i) html += markup(i);
        return html + "尾";
    };
    // How deep the box's content nests, walked without recursing.
    const auto height = [&] {
        int deepest = 0;
        std::vector<std::pair<litehtml::element::ptr, int>> pending{{dom.element(box), 0}};
        while (!pending.empty()) {
            const auto [el, depth] = pending.back();
            pending.pop_back();
            deepest = std::max(deepest, depth);
            for (std::size_t i = 0; i < el->get_children_count(); ++i) pending.push_back({el->get_child(static_cast<int>(i)), depth + 1});
        }
        return deepest;
    };
    const struct {
        const char* name;
        std::string html;
    } rows[] = {
        // Each <div> stays open past the </b>, and the next <b> opens inside it.
        {"<b><div></b>", repeated(87000, [](int) { return "<b><div></b>"; })},
        // The parser opens the <i> that </b> closed again before the next <b>.
        {"<b><i></b>", repeated(100000, [](int) { return "<b><i></b>"; })},
        // The parser opens every <b> that a </div> closed again, each class apart, before the next.
        {"<div><b class=N></div>", repeated(30000, [](int i) { return "<div><b class=c" + std::to_string(i) + "></div>"; })},
        {"<a><div><a>", repeated(80000, [](int) { return "<a><div><a>"; })},
        {"<nobr><div><nobr>", repeated(50000, [](int) { return "<nobr><div><nobr>"; })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(dom.setInnerHTML(box, row.html));
        EXPECT_NE(dom.textContent(box).find("尾"), std::string::npos);
        EXPECT_LE(height(), 512);
    }
    // 100,000 times <b><div></b> is past the fragment limit.
    EXPECT_FALSE(dom.setInnerHTML(box, repeated(100000, [](int) { return "<b><div></b>"; })));
}
