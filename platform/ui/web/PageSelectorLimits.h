#pragma once

// Limits on the selectors a page may have matched. litehtml matches a selector by trying, for
// each step to the left, every ancestor (or earlier sibling) in turn, and every way on from
// each: a failing selector of n steps over a page nested d deep costs about d^n / n! tries.
// "span div div ... div" (20 divs) over 40 nested divs never finishes. Selectors with more than
// kMaximumSelectorCombinators combinators are not matched: style sheet rules holding one are
// left out before litehtml reads the sheet, and scripts' queries with one are refused.
// The arguments of pseudo-classes (":not(...)", ":nth-child(...)") are read and matched by
// litehtml calling itself once per level: "p:not(:not(...))" 20,000 levels deep takes seconds
// and gigabytes, 100,000 levels overflow the stack. Selectors whose arguments nest, or that hold
// more than kMaximumSelectorArguments of them, are not matched either, in the same way. The
// declarations of the rules that stay are kept free of CSS variables (PageStyles.h).
#include <memory>
#include <string>
#include <string_view>

namespace litehtml {
class document;
class element;
}  // namespace litehtml

namespace ui {

constexpr int kMaximumSelectorCombinators = 8;
constexpr int kMaximumSelectorArguments = 8;

// The parenthesised arguments of a selector: how many there are, and how deep the deepest
// stands (1 when none is inside another). Every parenthesis counts, quoted or not: litehtml
// finds the end of an argument by counting parentheses alone.
struct SelectorArguments {
    int count = 0;
    int depth = 0;
};
SelectorArguments argumentsOf(std::string_view selector);

// Whether litehtml may match the selector: within the combinator limit, its arguments within
// theirs and none inside another.
bool isWithinSelectorLimits(std::string_view selector);

// The combinators of one selector as litehtml reads it: the runs of blanks, '>', '+' and '~'
// between its compound parts (text in brackets and parentheses belongs to its part).
int combinatorsOf(std::string_view selector);

// The style sheet without the rules (at any depth of @media blocks) that have a selector past
// the limits, and without the declarations that use a CSS variable, read as litehtml reads a
// sheet. Comments are left out and other statements that litehtml does not apply (@import,
// @charset, rules it cannot read) with them; what stays is written so that litehtml reads
// exactly the rules that were checked.
std::string withinSelectorLimits(std::string_view css);

// A <style> element whose style sheet litehtml reads within the limits (the document
// container makes it in place of litehtml's own).
std::shared_ptr<litehtml::element> makeBoundedStyleElement(const std::shared_ptr<litehtml::document>& document);

}  // namespace ui
