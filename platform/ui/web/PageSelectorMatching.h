#pragma once

// Bounded selector matching for a page's elements. litehtml matches a selector from its right:
// for a descendant step it tries each ancestor in turn, and from each the steps further left
// again, so a failing selector of n descendant steps over a tree d deep costs about d^n tries
// ("span div div div div div div div div" over a few hundred nested divs never ends). Every
// element of a page is made here, as the class litehtml would make for its tag with the
// matching below in between:
// - within one pass of matching (styling the document or a part of it, re-checking styles
//   after a hover, one query), what each element answered for each selector step tried on it
//   from another element, and which ancestor each found, is kept, so each (element, step) pair
//   is worked out once. Matching only reads the tree, and a pass changes nothing that an answer
//   it kept depends on: the answers are the ones litehtml gives. The first try of a rule on an
//   element is not kept (the pass never asks it again: a page of 50,000 elements kept millions
//   of them), so what is kept is what the budget below counts; and at most kMaximumKeptAnswers
//   of it (past that, answers are worked out again, each try counted).
// - the work of a pass beyond the first try of each rule on each element is counted; past
//   kMaximumMatchingSteps the pass's remaining matching finds nothing (the rules it was
//   matching do not apply to the elements left) and the pass counts as cut short.
// - litehtml tests a sibling-position pseudo-class (:first-child, :last-child, :nth-*,
//   :only-*) and a sibling combinator ('+', '~') by walking the element's siblings, every
//   time: one such rule over n siblings costs n^2 / 2. Each test counts the siblings it walks,
//   the first try of a rule included.
// Elements made here also keep within bounds what they are given:
// - the style attribute, wherever it is set from (the page's markup, a fragment, a script),
//   without the declarations that use a CSS variable, and none of the attributes litehtml
//   reads as a style that use one (PageStyles.h);
// - a list's "start" within kMaximumListNumber either way (its items count on from it); roman
//   markers, which are as long as their number is large, are drawn as decimal numbers past
//   kMaximumRomanNumber or below 1.
// Included by the web view's .cpp files only (it brings litehtml).
#include <litehtml/litehtml.h>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace ui {

constexpr std::size_t kMaximumMatchingSteps = 4'000'000;
constexpr std::size_t kMaximumKeptAnswers = 500'000;
constexpr long kMaximumListNumber = 1'000'000;
constexpr long kMaximumRomanNumber = 3999;

class SelectorMatching {
public:
    explicit SelectorMatching(std::size_t maximumSteps = kMaximumMatchingSteps, std::size_t maximumKept = kMaximumKeptAnswers)
        : maximumSteps_(maximumSteps), maximumKept_(maximumKept) {}

    // Open while a pass of matching runs; passes opened inside one belong to it.
    class Pass {
    public:
        explicit Pass(SelectorMatching& matching);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        SelectorMatching& matching_;
    };

    // What `element` answers for `selector`: kept from earlier in the pass, or worked out by
    // `compute` (litehtml's own matching).
    template <typename Compute>
    int select(const litehtml::element& element, const litehtml::css_selector& selector, bool applyPseudo,
               const Compute& compute);
    // The nearest ancestor of `element` that `selector` matches, as select() keeps its answers.
    template <typename Compute>
    litehtml::element::ptr findAncestor(const litehtml::element& element, const litehtml::css_selector& selector,
                                        bool applyPseudo, bool* isPseudo, const Compute& compute);
    // Whether a sibling-position test or a sibling combinator ('+', '~') that walks `siblings`
    // siblings may run (each counts as a step, whichever try of a rule it belongs to).
    bool mayWalkSiblings(std::size_t siblings);

    // The steps the last finished (outermost) pass took, and whether it was cut short.
    std::size_t lastPassSteps() const { return lastPassSteps_; }
    // The answers and ancestors the last finished pass kept (at most one for each step, and
    // the maximum).
    std::size_t lastPassKept() const { return lastPassKept_; }
    bool lastPassCut() const { return lastPassCut_; }
    std::size_t finishedPasses() const { return finishedPasses_; }

private:
    struct Key {
        const litehtml::element* element;
        const litehtml::css_selector* selector;
        bool applyPseudo;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct FoundAncestor {
        litehtml::element::ptr ancestor;
        bool isPseudo = false;
    };

    // Counts one step of work; false once the pass is past its budget.
    bool step();
    void begin();
    void end();

    // Whether another answer or ancestor may be kept.
    bool mayKeep() const { return selected_.size() + ancestors_.size() < maximumKept_; }

    std::size_t maximumSteps_;
    std::size_t maximumKept_;
    int passDepth_ = 0;
    int selectDepth_ = 0;
    std::size_t steps_ = 0;
    bool cut_ = false;
    std::size_t lastPassSteps_ = 0;
    std::size_t lastPassKept_ = 0;
    bool lastPassCut_ = false;
    std::size_t finishedPasses_ = 0;
    std::unordered_map<Key, int, KeyHash> selected_;
    std::unordered_map<Key, FoundAncestor, KeyHash> ancestors_;
};

template <typename Compute>
int SelectorMatching::select(const litehtml::element& element, const litehtml::css_selector& selector, bool applyPseudo,
                             const Compute& compute) {
    const Pass pass(*this);
    if (cut_) return litehtml::select_no_match;
    // The first try of a rule on an element is litehtml's own cost, asked once: what it leads
    // to is counted and kept.
    const bool tried = selectDepth_ > 0;
    const Key key{&element, &selector, applyPseudo};
    if (tried) {
        if (const auto kept = selected_.find(key); kept != selected_.end()) return kept->second;
        if (!step()) return litehtml::select_no_match;
    }
    ++selectDepth_;
    const int answer = compute();
    --selectDepth_;
    if (cut_) return litehtml::select_no_match;
    if (tried && mayKeep()) selected_.emplace(key, answer);
    return answer;
}

template <typename Compute>
litehtml::element::ptr SelectorMatching::findAncestor(const litehtml::element& element, const litehtml::css_selector& selector,
                                                      bool applyPseudo, bool* isPseudo, const Compute& compute) {
    const Pass pass(*this);
    if (cut_) return nullptr;
    const Key key{&element, &selector, applyPseudo};
    auto kept = ancestors_.find(key);
    if (kept == ancestors_.end()) {
        if (!step()) return nullptr;
        FoundAncestor found;
        found.ancestor = compute(&found.isPseudo);
        if (cut_) return nullptr;
        if (!mayKeep()) {
            if (found.ancestor && isPseudo) *isPseudo = found.isPseudo;
            return found.ancestor;
        }
        kept = ancestors_.emplace(key, std::move(found)).first;
    }
    // litehtml tells whether the match needed a pseudo-class only when it found an ancestor.
    if (kept->second.ancestor && isPseudo) *isPseudo = kept->second.isPseudo;
    return kept->second.ancestor;
}

// The element litehtml would make for `tag`, matching through `matching`.
std::shared_ptr<litehtml::element> makeMatchingElement(const char* tag, const std::shared_ptr<litehtml::document>& document,
                                                       const std::shared_ptr<SelectorMatching>& matching);

// The matching of the page `document` belongs to (its container's); null for documents made
// without the web view's container.
SelectorMatching* selectorMatchingOf(litehtml::document& document);

}  // namespace ui
