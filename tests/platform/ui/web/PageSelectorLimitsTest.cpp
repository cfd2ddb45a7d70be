#include "platform/ui/web/PageSelectorLimits.h"

#include <gtest/gtest.h>

#include <string>

using ui::combinatorsOf;
using ui::withinSelectorLimits;

namespace {

// `parts` simple selectors joined by descendant combinators: parts - 1 combinators.
std::string chain(int parts, const std::string& last = "p") {
    std::string selector;
    for (int i = 1; i < parts; ++i) selector += "div ";
    return selector + last;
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
