/*
 * Turns a visual format string such as "H:|-[a(100)]-[b]-|" into layout constraints along one
 * axis. Parser reads the text once from left to right into a list of elements and a list of the
 * gaps between them, looking up views and metrics by name. constraintsWithVisualFormat then walks
 * both lists and builds position and size constraints. A string that does not parse is logged and
 * gives an empty list, and the result is returned without being added to a view.
 */
#include "platform/foundation/Log.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/core/View.h"

#include <cctype>
#include <optional>

namespace ui {

namespace {

// Spacing the platform calls "standard": between siblings and to the superview's edge.
constexpr double kSiblingSpacing = 8;
constexpr double kEdgeSpacing = 20;

// Either the superview's edge or a named view; size is set when the view has a value in
// parentheses.
struct Element {
    bool isSuperview = false;
    std::shared_ptr<View> view;
    std::optional<double> size;
};

// Keeps references to the text and both maps, so they must outlive it, and serves for one parse
// because the position is not reset.
class Parser {
public:
    Parser(const std::string& text, const std::map<std::string, double>& metrics,
           const std::map<std::string, std::shared_ptr<View>>& views)
        : s_(text), metrics_(metrics), views_(views) {}

    // Elements and gaps alternate. "|-[a]-12-[b]" gives superview, a, b and the gaps empty and 12,
    // where an empty gap stands for standard spacing. After a failure the lists may be partly
    // filled, so the caller must discard them.
    bool parse(bool& vertical, std::vector<Element>& elements, std::vector<std::optional<double>>& gaps) {
        if (s_.rfind("H:", 0) == 0) {
            pos_ = 2;
        } else if (s_.rfind("V:", 0) == 0) {
            vertical = true;
            pos_ = 2;
        }
        bool expectElement = true;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (expectElement) {
                Element e;
                if (c == '|') {
                    e.isSuperview = true;
                    ++pos_;
                } else if (c == '[') {
                    if (!parseView(e)) return false;
                } else {
                    return false;
                }
                elements.push_back(std::move(e));
                expectElement = false;
                continue;
            }
            // Between elements: nothing (adjacent), "-" (standard) or "-spacing-".
            if (c == '-') {
                ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == '[' || s_[pos_] == '|')) {
                    gaps.emplace_back(std::nullopt);
                } else {
                    double value = 0;
                    if (!parseSpacing(value)) return false;
                    if (pos_ >= s_.size() || s_[pos_] != '-') return false;
                    ++pos_;
                    gaps.emplace_back(value);
                }
            } else if (c == '[' || c == '|') {
                // The position stays on the bracket or bar, which the next round reads as an
                // element.
                gaps.emplace_back(0.0);
            } else {
                return false;
            }
            expectElement = true;
        }
        // Refuses an empty list, and also text that ends after a spacing, such as "[a]-8-".
        return !elements.empty() && !expectElement && gaps.size() + 1 == elements.size();
    }

private:
    bool parseView(Element& e) {
        ++pos_;  // '['
        std::string name;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) {
            name += s_[pos_++];
        }
        auto it = views_.find(name);
        // An unknown name or a null view fails the whole format instead of leaving a gap in the
        // chain.
        if (name.empty() || it == views_.end() || !it->second) return false;
        e.view = it->second;
        if (pos_ < s_.size() && s_[pos_] == '(') {
            ++pos_;
            // "(==50)" and "(50)" mean the same; ">=" is refused because parseValue finds no token
            // at that sign.
            if (s_.compare(pos_, 2, "==") == 0) pos_ += 2;
            double value = 0;
            if (!parseValue(value) || pos_ >= s_.size() || s_[pos_] != ')') return false;
            ++pos_;
            e.size = value;
        }
        if (pos_ >= s_.size() || s_[pos_] != ']') return false;
        ++pos_;
        return true;
    }

    // Accepts "-8-" as well as "-(8)-", and a metric name in place of the number.
    bool parseSpacing(double& value) {
        if (pos_ < s_.size() && s_[pos_] == '(') {
            ++pos_;
            if (!parseValue(value) || pos_ >= s_.size() || s_[pos_] != ')') return false;
            ++pos_;
            return true;
        }
        return parseValue(value);
    }

    bool parseValue(double& value) {
        std::string token;
        while (pos_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' || s_[pos_] == '.')) {
            token += s_[pos_++];
        }
        if (token.empty()) return false;
        // A leading digit makes the token a number that must be used up whole, so "12pt" fails;
        // anything else is a metric name. A minus sign is not a token character, so a negative
        // spacing can come only from a metric.
        if (std::isdigit(static_cast<unsigned char>(token[0]))) {
            try {
                std::size_t used = 0;
                value = std::stod(token, &used);
                return used == token.size();
            } catch (...) {
                // stod throws for a number out of range, which counts as a format error.
                return false;
            }
        }
        auto it = metrics_.find(token);
        if (it == metrics_.end()) return false;
        value = it->second;
        return true;
    }

    const std::string& s_;
    const std::map<std::string, double>& metrics_;
    const std::map<std::string, std::shared_ptr<View>>& views_;
    std::size_t pos_ = 0;
};

}  // namespace

// For "H:|-[a(100)]-[b]-|" the result is a.left = superview.left + 20, a.width = 100, b.left =
// a.right + 8 and b.right = superview.right - 20. The unnamed options argument has no effect.
std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, unsigned, const std::map<std::string, double>& metrics,
    const std::map<std::string, std::shared_ptr<View>>& views) {
    std::vector<std::shared_ptr<LayoutConstraint>> result;
    bool vertical = false;
    std::vector<Element> elements;
    std::vector<std::optional<double>> gaps;
    if (!Parser(format, metrics, views).parse(vertical, elements, gaps)) {
        fnd::log("LayoutConstraint: visual format not understood: \"" + format + "\"");
        return result;
    }
    using A = LayoutAttribute;
    const A low = vertical ? A::Top : A::Left;
    const A high = vertical ? A::Bottom : A::Right;
    const A size = vertical ? A::Height : A::Width;
    std::shared_ptr<View> superview;
    // The first named view decides which superview "|" stands for.
    for (const auto& e : elements) {
        if (e.view) {
            superview = e.view->superview();
            break;
        }
    }
    const auto eq = LayoutRelation::Equal;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.isSuperview) {
            if (!superview) {
                fnd::log("LayoutConstraint: \"|\" needs the views to have a superview: \"" + format + "\"");
                return {};
            }
            // A bar yields no constraint itself; the views next to it tie themselves to it.
            continue;
        }
        if (i > 0) {
            const Element& before = elements[i - 1];
            const double gap = gaps[i - 1].value_or(before.isSuperview ? kEdgeSpacing : kSiblingSpacing);
            if (before.isSuperview) {
                result.push_back(constraintWithItem(e.view, low, eq, superview, low, 1, gap));
            } else {
                result.push_back(constraintWithItem(e.view, low, eq, before.view, high, 1, gap));
            }
        }
        if (e.size) result.push_back(constraintWithItem(e.view, size, eq, nullptr, A::NotAnAttribute, 1, *e.size));
        // The view before a bar makes the closing constraint. The gap is negated because it runs
        // inwards from the far edge: with an edge at 300 and a gap of 20, the view ends at 280.
        if (i + 1 < elements.size() && elements[i + 1].isSuperview) {
            const double gap = gaps[i].value_or(kEdgeSpacing);
            result.push_back(constraintWithItem(e.view, high, eq, superview, high, 1, -gap));
        }
    }
    return result;
}

}  // namespace ui
