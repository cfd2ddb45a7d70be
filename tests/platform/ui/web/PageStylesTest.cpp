#include "platform/foundation/net/Url.h"
#include "platform/ui/web/HtmlPage.h"
#include "platform/ui/web/PageStyles.h"
#include "tests/support/TestEnvironment.h"

#include <litehtml/litehtml.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

using ui::HtmlPage;
using ui::page_styles::attributeWithoutVariableUses;
using ui::page_styles::withoutVariableUses;

namespace {

HtmlPage::Settings stylesPageSettings() { return {*fnd::Url::parse("http://pages.quorvex.test/page.html"), "", false}; }

litehtml::element::ptr onlyElement(const HtmlPage& page, const std::string& selector) {
    const auto found = page.document()->root()->select_all(selector);
    EXPECT_EQ(found.size(), 1u) << selector;
    return found.empty() ? nullptr : found.front();
}

// What an element holds of a property, inherited or its own ("" when nothing).
std::string property(const litehtml::element::ptr& element, const char* name, bool inherited) {
    const char* value = element ? element->get_style_property(name, inherited, nullptr) : nullptr;
    return value ? value : "";
}

}  // namespace

// litehtml puts a variable's value in place of `var(` until none is left: a declaration that
// uses one never reaches it, whatever hides the `var(`; the other declarations stay as written.
TEST(PageStylesTest, DeclarationsThatUseVariablesAreLeftOut) {
    const struct {
        const char* declarations;
        const char* kept;
    } rows[] = {
        {"color:red;width:1px", "color:red;width:1px"},
        {"--a:var(--a)", ""},
        {"--a:var(--a);color:red", "color:red"},
        {"color:red; --a: var(--a) var(--a)", "color:red;"},
        {"--a:var(--b); --b:var(--a); width:1px", " width:1px"},
        {"COLOR: VAR(--a); width:1px", " width:1px"},
        {"content:'a;var(--a)';color:red", "color:red"},
        {"color:va/**/r(--a);width:1px", "width:1px"},
        {"color:va/*;*/r(--a);width:1px", "width:1px"},
        {"content:\"open;--a:var(--a)", ""},
        {"background:url(var.png);--v:1px", "background:url(var.png);--v:1px"},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(withoutVariableUses(row.declarations), row.kept) << row.declarations;
}

TEST(PageStylesTest, AttributesLitehtmlReadsAsStylesKeepNoVariable) {
    const struct {
        const char* name;
        const char* value;
        std::optional<std::string> kept;
    } rows[] = {
        {"style", "--a:var(--a);color:red", "color:red"},
        {"bgcolor", "var(--a)", std::nullopt},
        {"align", "VAR(x)", std::nullopt},
        {"width", "var(--w)", std::nullopt},
        {"bgcolor", "#ff0000", "#ff0000"},
        {"href", "var(x).html", "var(x).html"},
        {"title", "var(--a)", "var(--a)"},
    };
    for (const auto& row : rows) EXPECT_EQ(attributeWithoutVariableUses(row.name, row.value), row.kept) << row.name;
}

// A page's style attributes, presentational attributes and style sheets reach litehtml without
// what uses a variable (a variable that names itself would never end); the rest applies.
TEST(PageStylesTest, PagesHandLitehtmlNoVariableUse) {
    HtmlPage page(
        "<style>p{--s:var(--s);color:#00ff00}</style>"
        "<div id='d' style='--a:var(--a);background-color:#ff0000'><p>甲</p></div>"
        "<table><tr><td id='c' bgcolor='var(background-color)' align='left'>乙</td></tr></table>",
        stylesPageSettings());
    const auto div = onlyElement(page, "#d");
    ASSERT_NE(div, nullptr);
    EXPECT_STREQ(div->get_attr("style"), "background-color:#ff0000");
    EXPECT_EQ(property(div, "background-color", false), "#ff0000");
    EXPECT_EQ(property(div, "--a", false), "");

    const auto paragraph = onlyElement(page, "p");
    EXPECT_EQ(property(paragraph, "color", false), "#00ff00");
    EXPECT_EQ(property(paragraph, "--s", false), "");

    const auto cell = onlyElement(page, "#c");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->get_attr("bgcolor"), nullptr);
    EXPECT_STREQ(cell->get_attr("align"), "left");
}

// A variable that adds to itself doubles at each element that repeats it, by its style
// attribute or by a rule: twelve levels would make it 8,191 bytes, forty a terabyte.
TEST(PageStylesTest, VariablesThatAddToThemselvesDoNotGrow) {
    std::string nested;
    for (int i = 0; i < 12; ++i) nested += "<div style='--a:var(--a) var(--a)'>";
    std::string plain;
    for (int i = 0; i < 12; ++i) plain += "<div>";
    const struct {
        const char* name;
        std::string html;
    } rows[] = {
        {"style attributes", "<body style='--a:x'>" + nested + "<p>深</p>"},
        {"a style sheet", "<style>body{--a:x} div{--a:var(--a) var(--a)}</style>" + plain + "<p>深</p>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HtmlPage page(row.html, stylesPageSettings());
        EXPECT_EQ(property(onlyElement(page, "p"), "--a", true), "x");
    }
}
