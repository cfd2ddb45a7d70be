#include "platform/ui/web/PageSelectorLimits.h"

#include "platform/ui/web/PageStyles.h"

#include <litehtml/litehtml.h>
#include <litehtml/el_style.h>

#include <algorithm>

namespace ui {

namespace {

constexpr std::string_view kBlanks = " \n\r\t";
// @media blocks nest at most this deep; deeper ones are left out.
constexpr int kMaximumBlockDepth = 8;

bool isBlank(const std::string& token) { return token.find_first_not_of(kBlanks) == std::string::npos; }

bool isCombinator(const std::string& token) {
    return token == " " || token == "\t" || token == ">" || token == "+" || token == "~";
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// The sheet with each comment turned into a blank (so that no new comment forms where one was).
// A comment that is not closed runs to the end.
std::string withoutComments(std::string_view css) {
    std::string text;
    text.reserve(css.size());
    std::size_t at = 0;
    while (at < css.size()) {
        const auto start = css.find("/*", at);
        if (start == std::string_view::npos) {
            text.append(css.substr(at));
            break;
        }
        text.append(css.substr(at, start - at));
        text += ' ';
        const auto end = css.find("*/", start + 2);
        if (end == std::string_view::npos) break;
        at = end + 2;
    }
    return text;
}

// Whether every selector of a rule (split at commas as litehtml splits them) is within the limits.
bool selectorsWithinLimit(const std::string& selectors) {
    litehtml::string_vector each;
    litehtml::split_string(trimmed(selectors), each, ",");
    return std::all_of(each.begin(), each.end(),
                       [](const std::string& selector) { return isWithinSelectorLimits(selector); });
}

// Appends the rules of `text` (without comments) that are within the limits to `out`, walking it
// as litehtml does: an at-rule runs to its ';' or to the end of its block, any other rule from
// where it starts to its first '{' and then to its first '}'. Only rules litehtml reads the same
// way wherever they stand are kept: selectors without braces, declarations without braces,
// blocks whose heads hold none.
void appendRulesWithinLimits(const std::string& text, int depth, std::string& out) {
    std::size_t at = text.find_first_not_of(kBlanks);
    while (at != std::string::npos) {
        std::size_t end = std::string::npos;
        if (text[at] == '@') {
            end = text.find_first_of("{;", at);
            if (end != std::string::npos && text[end] == '{') {
                const std::size_t open = end;
                end = litehtml::find_close_bracket(text, open, '{', '}');
                if (end == std::string::npos) return;
                const std::string head = text.substr(at, open - at);
                if (depth < kMaximumBlockDepth && head.find('}') == std::string::npos) {
                    std::string inside;
                    appendRulesWithinLimits(text.substr(open + 1, end - open - 1), depth + 1, inside);
                    out += head + "{" + inside + "}\n";
                }
            }
            // Statements (@import, @charset) are left out: litehtml applies none of them here.
        } else {
            const std::size_t open = text.find('{', at);
            end = text.find('}', at);
            if (open == std::string::npos || end == std::string::npos) return;
            const bool wellFormed = open < end && text.find('{', open + 1) > end;
            if (wellFormed && selectorsWithinLimit(text.substr(at, open - at))) {
                out += text.substr(at, open + 1 - at);
                out += page_styles::withoutLongContent(
                    page_styles::withoutVariableUses(std::string_view(text).substr(open + 1, end - open - 1)));
                out += "}\n";
            }
        }
        if (end == std::string::npos) return;
        at = text.find_first_not_of(kBlanks, end + 1);
    }
}

// litehtml's <style> element, reading its sheet within the limits. The text comes from the
// element's children as they are added (litehtml keeps them to itself).
class BoundedStyleElement : public litehtml::el_style {
public:
    using litehtml::el_style::el_style;

    bool appendChild(const ptr& child) override {
        if (child) child->get_text(text_);
        return litehtml::el_style::appendChild(child);
    }

    void parse_attributes() override {
        get_document()->add_stylesheet(withinSelectorLimits(text_).c_str(), nullptr, get_attr("media"));
    }

private:
    litehtml::tstring text_;
};

}  // namespace

int combinatorsOf(std::string_view selector) {
    // Split as litehtml splits a selector: the combinators are parts of their own.
    litehtml::string_vector parts;
    litehtml::split_string(trimmed(selector), parts, "", " \t>+~", "([");
    auto solid = std::count_if(parts.begin(), parts.end(), [](const std::string& part) { return !isBlank(part); });
    // litehtml takes the rightmost part, then the combinators before it, then reads what is left
    // (when anything is) as a selector of its own, joined by one combinator.
    int combinators = 0;
    while (!parts.empty()) {
        do {
            if (!isBlank(parts.back())) --solid;
            parts.pop_back();
        } while (!parts.empty() && isCombinator(parts.back()));
        if (solid == 0) break;
        ++combinators;
    }
    return combinators;
}

SelectorArguments argumentsOf(std::string_view selector) {
    SelectorArguments arguments;
    int open = 0;
    for (const char c : selector) {
        if (c == '(') {
            ++arguments.count;
            arguments.depth = std::max(arguments.depth, ++open);
        } else if (c == ')') {
            // A stray closing parenthesis closes nothing: what opens after it counts in full.
            open = std::max(0, open - 1);
        }
    }
    return arguments;
}

bool isWithinSelectorLimits(std::string_view selector) {
    const SelectorArguments arguments = argumentsOf(selector);
    return arguments.count <= kMaximumSelectorArguments && arguments.depth <= 1 &&
           combinatorsOf(selector) <= kMaximumSelectorCombinators;
}

std::string withinSelectorLimits(std::string_view css) {
    std::string out;
    appendRulesWithinLimits(withoutComments(css), 0, out);
    return out;
}

std::shared_ptr<litehtml::element> makeBoundedStyleElement(const std::shared_ptr<litehtml::document>& document) {
    return std::make_shared<BoundedStyleElement>(document);
}

}  // namespace ui
