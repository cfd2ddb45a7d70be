#include "platform/ui/web/PageSelectorLimits.h"
#include "platform/ui/web/PageStyles.h"

#include <gtest/gtest.h>

#include <string>

using ui::argumentsOf;
using ui::combinatorsOf;
using ui::isWithinSelectorLimits;
using ui::withinSelectorLimits;

namespace {

// `parts` simple selectors joined by descendant combinators: parts - 1 combinators.
std::string chain(int parts, const std::string& last = "p") {
    std::string selector;
    for (int i = 1; i < parts; ++i) selector += "div ";
    return selector + last;
}

// `count` pseudo-classes with an argument each, side by side.
std::string arguments(int count) {
    std::string selector = "p";
    for (int i = 0; i < count; ++i) selector += ":not(.c" + std::to_string(i) + ")";
    return selector;
}

// ":not(" `depth` times around ".a".
std::string nestedNot(int depth) {
    std::string selector = "p";
    for (int i = 0; i < depth; ++i) selector += ":not(";
    selector += ".a";
    return selector + std::string(static_cast<std::size_t>(depth), ')');
}

}  // namespace

TEST(PageSelectorLimitsTest, CombinatorsAreCountedAsLitehtmlReadsSelectors) {
    const struct {
        const char* selector;
        int combinators;
    } rows[] = {
        {"div", 0},
        {"  div  ", 0},
        {"div.a#b:hover", 0},
        {"a b", 1},
        {"a   >   b", 1},
        {"a>b+c~d", 3},
        {"a\tb", 1},
        {"a >", 1},
        {"> a", 0},
        {"[title='a b c d e f g h i j']", 0},
        {"li:not(.a .b .c)", 0},
        {"a:nth-child(2n + 1) b", 1},
        {"", 0},
    };
    for (const auto& row : rows) EXPECT_EQ(combinatorsOf(row.selector), row.combinators) << row.selector;
    EXPECT_EQ(combinatorsOf(chain(9)), 8);
    EXPECT_EQ(combinatorsOf(chain(10)), 9);
}

// Rules with a selector past 8 combinators are left out wherever they stand; the rest is read
// as it was.
TEST(PageSelectorLimitsTest, StyleSheetsLoseOnlyTheRulesPastTheLimit) {
    const std::string eight = chain(9);
    const std::string nine = chain(10);
    const struct {
        const char* name;
        std::string sheet;
        std::string kept;
    } rows[] = {
        {"eight combinators", eight + "{color:red}", eight + "{color:red}\n"},
        {"nine combinators", nine + "{color:red}", ""},
        {"nine combinators in a selector list", "h1, " + nine + " {color:red} b{x:y}", "b{x:y}\n"},
        {"nine combinators in a media block", "@media screen{" + nine + "{a:b} i{c:d}}", "@media screen{i{c:d}\n}\n"},
        {"nine combinators written across a comment", "div/**/div div div div div div div div div p{a:b}", ""},
        {"a comment left open", "b{x:y} /* " + nine + "{a:b}", "b{x:y}\n"},
        {"a block left open", "b{x:y} @media screen{" + nine + "{a:b}", "b{x:y}\n"},
        {"a rule closed before it opens", "b{x:y} } " + nine + "{a:b} i{c:d}", "b{x:y}\ni{c:d}\n"},
        {"a brace inside declarations", "b{x:{y} " + nine + "{a:b}", ""},
        {"statements", "@import url(x.css); @charset 'utf-8'; b{x:y}", "b{x:y}\n"},
    };
    for (const auto& row : rows) EXPECT_EQ(withinSelectorLimits(row.sheet), row.kept) << row.name;
}

// litehtml reads and matches the argument of a pseudo-class by calling itself: every parenthesis
// counts, quoted or not, and one inside another nests.
TEST(PageSelectorLimitsTest, PseudoClassArgumentsAreCountedByTheirParentheses) {
    const struct {
        std::string selector;
        int count;
        int depth;
        bool within;
    } rows[] = {
        {"p", 0, 0, true},
        {"li:nth-child(2n+1)", 1, 1, true},
        {"p:not(.a):not(.b) b:first-child", 2, 1, true},
        {"[title='(']", 1, 1, true},
        {"a) :not(b)", 1, 1, true},
        {")(", 1, 1, true},
        {arguments(8), 8, 1, true},
        {arguments(9), 9, 1, false},
        {nestedNot(2), 2, 2, false},
        {"p:not(:nth-child(2))", 2, 2, false},
        {"[title='(']:not(b)", 2, 2, false},
        {nestedNot(20000), 20000, 20000, false},
        {chain(10), 0, 0, false},
    };
    for (const auto& row : rows) {
        const std::string shown = row.selector.substr(0, 40);
        EXPECT_EQ(argumentsOf(row.selector).count, row.count) << shown;
        EXPECT_EQ(argumentsOf(row.selector).depth, row.depth) << shown;
        EXPECT_EQ(isWithinSelectorLimits(row.selector), row.within) << shown;
    }
}

TEST(PageSelectorLimitsTest, StyleSheetsLoseTheRulesWhoseArgumentsArePastTheLimits) {
    const struct {
        const char* name;
        std::string sheet;
        std::string kept;
    } rows[] = {
        {"eight arguments", arguments(8) + "{a:b}", arguments(8) + "{a:b}\n"},
        {"nine arguments", arguments(9) + "{a:b} i{c:d}", "i{c:d}\n"},
        {"nested arguments", nestedNot(2) + "{a:b} i{c:d}", "i{c:d}\n"},
        {"nested arguments in a selector list", "b, " + nestedNot(20000) + "{a:b}", ""},
        {"nested arguments in a media block", "@media screen{" + nestedNot(3) + "{a:b} i{c:d}}",
         "@media screen{i{c:d}\n}\n"},
    };
    for (const auto& row : rows) EXPECT_EQ(withinSelectorLimits(row.sheet), row.kept) << row.name;
}

// What the rules that stay declare reaches litehtml without what uses a CSS variable.
TEST(PageSelectorLimitsTest, StyleSheetsLoseTheDeclarationsThatUseVariables) {
    const struct {
        const char* sheet;
        const char* kept;
    } rows[] = {
        {"p{--a:var(--a);color:red}", "p{color:red}\n"},
        {"p{--a:var(--a) var(--a)}", "p{}\n"},
        {"p{COLOR:Var(--a);width:1px}", "p{width:1px}\n"},
        {"@media screen{p{--a:var(--a)} i{c:d}}", "@media screen{p{}\ni{c:d}\n}\n"},
        {"p{--a:1px;width:calc(1px + 1px)}", "p{--a:1px;width:calc(1px + 1px)}\n"},
    };
    for (const auto& row : rows) EXPECT_EQ(withinSelectorLimits(row.sheet), row.kept) << row.sheet;
}

// litehtml makes an element of each word and blank of a `content` value for every element its
// rule matches: sheets keep values of up to 32 pieces and 1,024 bytes, and the rest of the rule.
TEST(PageSelectorLimitsTest, StyleSheetsLoseLongContentValues) {
    // "x x ... x" in quotes: `words` words and the blanks between them.
    const auto quoted = [](int words) {
        std::string value = "\"x";
        for (int i = 1; i < words; ++i) value += " x";
        return value + "\"";
    };
    const std::string bytes1024 = "\"" + std::string(1022, 'x') + "\"";
    const struct {
        const char* name;
        std::string value;
        bool kept;
    } rows[] = {
        {"32 pieces", quoted(16) + " ", true},
        {"33 pieces", quoted(17), false},
        {"1,024 bytes", bytes1024, true},
        {"1,025 bytes", bytes1024 + "x", false},
        {"a counter", "counter(item) \". \"", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string sheet = "p::before{color:red;CONTENT:" + row.value + "}";
        EXPECT_EQ(withinSelectorLimits(sheet), row.kept ? sheet + "\n" : "p::before{color:red;}\n");
    }
}
