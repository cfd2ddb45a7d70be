#include "platform/ui/web/PageSelectorMatching.h"

#include "platform/ui/web/PageContainer.h"
#include "platform/ui/web/PageStyles.h"
#include "platform/ui/web/PageTableCells.h"
#include "platform/ui/web/PageTableGrids.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

SelectorMatching::Pass::Pass(SelectorMatching& matching) : matching_(matching) {
    if (matching_.passDepth_++ == 0) matching_.begin();
}

SelectorMatching::Pass::~Pass() {
    if (--matching_.passDepth_ == 0) matching_.end();
}

std::size_t SelectorMatching::KeyHash::operator()(const Key& key) const {
    const std::size_t element = std::hash<const void*>()(key.element);
    const std::size_t selector = std::hash<const void*>()(key.selector);
    return element ^ (selector * 0x9e3779b97f4a7c15ULL) ^ static_cast<std::size_t>(key.applyPseudo);
}

bool SelectorMatching::step() {
    if (cut_) return false;
    cut_ = ++steps_ > maximumSteps_;
    return !cut_;
}

bool SelectorMatching::mayWalkSiblings(std::size_t siblings) {
    const Pass pass(*this);
    if (cut_) return false;
    cut_ = siblings > maximumSteps_ - std::min(steps_, maximumSteps_);
    steps_ = cut_ ? maximumSteps_ + 1 : steps_ + siblings;
    return !cut_;
}

void SelectorMatching::begin() {
    steps_ = 0;
    cut_ = false;
    selectDepth_ = 0;
}

void SelectorMatching::end() {
    lastPassSteps_ = steps_;
    lastPassKept_ = selected_.size() + ancestors_.size();
    lastPassCut_ = cut_;
    ++finishedPasses_;
    // What the pass kept holds for its own tree only: the next pass may see another.
    selected_.clear();
    ancestors_.clear();
}

namespace {

std::string lowercased(const char* text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// A list number as written (leading blanks, a sign, digits; what follows is ignored; 0 when
// none), within kMaximumListNumber either way.
long boundedListNumber(const char* text) {
    // strtol saturates at the ends of long, which the bound is well within.
    const long number = text ? std::strtol(text, nullptr, 10) : 0;
    return std::clamp(number, -kMaximumListNumber, kMaximumListNumber);
}

// What the elements made here have in common (litehtml also makes elements of its own: anonymous
// tables, rows and cells around misplaced table parts, text pieces).
struct MadeForPage {
    virtual ~MadeForPage() = default;
};

// Lays out as blocks the tables too large for litehtml's grid among `element`'s children, and
// below them through the elements litehtml made itself (those made here see to their own).
void layOutLargeTablesBelow(const litehtml::element& element) {
    std::vector<litehtml::element::ptr> pending;
    for (std::size_t i = 0; i < element.get_children_count(); ++i) pending.push_back(element.get_child(static_cast<int>(i)));
    while (!pending.empty()) {
        const auto child = std::move(pending.back());
        pending.pop_back();
        layOutLargeTableAsBlocks(*child);
        if (dynamic_cast<const MadeForPage*>(child.get())) continue;
        for (std::size_t i = 0; i < child->get_children_count(); ++i) pending.push_back(child->get_child(static_cast<int>(i)));
    }
}

// A litehtml element whose selector matching, and every pass of it that starts from it, goes
// through the page's SelectorMatching.
template <typename Base>
class MatchingElement : public Base, public MadeForPage {
public:
    MatchingElement(const std::shared_ptr<litehtml::document>& document, std::shared_ptr<SelectorMatching> matching)
        : Base(document), matching_(std::move(matching)) {}

    using Base::select;
    int select(const litehtml::css_selector& selector, bool applyPseudo) override {
        return matching_->select(*this, selector, applyPseudo, [&] { return Base::select(selector, applyPseudo); });
    }

    litehtml::element::ptr find_ancestor(const litehtml::css_selector& selector, bool applyPseudo,
                                         bool* isPseudo) override {
        return matching_->findAncestor(*this, selector, applyPseudo, isPseudo, [&](bool* found) {
            return Base::find_ancestor(selector, applyPseudo, found);
        });
    }

    // The sibling combinators ask the parent, which walks its children up to the element (and
    // for '~' tries each one before it).
    litehtml::element::ptr find_adjacent_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                                 bool applyPseudo, bool* isPseudo) override {
        if (!matching_->mayWalkSiblings(positionOf(el) + 1)) return nullptr;
        return Base::find_adjacent_sibling(el, selector, applyPseudo, isPseudo);
    }

    litehtml::element::ptr find_sibling(const litehtml::element::ptr& el, const litehtml::css_selector& selector,
                                        bool applyPseudo, bool* isPseudo) override {
        if (!matching_->mayWalkSiblings(positionOf(el) + 1)) return nullptr;
        return Base::find_sibling(el, selector, applyPseudo, isPseudo);
    }

    // Sibling-position pseudo-classes ask the parent, which walks its children up to (or from
    // the end back to, or all around) the element.
    bool is_nth_child(const litehtml::element::ptr& el, int num, int off, bool ofType) const override {
        if (!matching_->mayWalkSiblings(positionOf(el) + 1)) return false;
        return Base::is_nth_child(el, num, off, ofType);
    }
    bool is_nth_last_child(const litehtml::element::ptr& el, int num, int off, bool ofType) const override {
        if (!matching_->mayWalkSiblings(this->m_children.size() - positionOf(el))) return false;
        return Base::is_nth_last_child(el, num, off, ofType);
    }
    bool is_only_child(const litehtml::element::ptr& el, bool ofType) const override {
        if (!matching_->mayWalkSiblings(this->m_children.size())) return false;
        return Base::is_only_child(el, ofType);
    }

    void set_attr(const char* name, const char* value) override {
        if (!name || !value) return Base::set_attr(name, value);
        const std::string key = lowercased(name);
        if (const auto kept = page_styles::attributeWithoutVariableUses(key, value)) {
            Base::set_attr(name, kept->c_str());
        } else {
            this->m_attrs.erase(key);
        }
    }

    // litehtml draws the marker of a list item from its list_index attribute in its list style.
    int render(int x, int y, int maxWidth, bool secondPass) override {
        if (this->m_list_style_type == litehtml::list_style_type_lower_roman ||
            this->m_list_style_type == litehtml::list_style_type_upper_roman) {
            const long number = boundedListNumber(this->get_attr("list_index"));
            if (number < 1 || number > kMaximumRomanNumber) this->m_list_style_type = litehtml::list_style_type_decimal;
        }
        return Base::render(x, y, maxWidth, secondPass);
    }

    // A table too large for litehtml's grid is laid out as blocks (PageTableGrids.h): measured
    // once its styles, and those of its parts, are worked out, and before litehtml builds its
    // grid. The tables litehtml makes itself around misplaced table parts are measured by the
    // nearest element made here above them.
    void parse_styles(bool isReparse = false) override {
        Base::parse_styles(isReparse);
        layOutLargeTableAsBlocks(*this);
        layOutLargeTablesBelow(*this);
    }

    void init() override {
        layOutLargeTablesBelow(*this);
        Base::init();
    }

    void apply_stylesheet(const litehtml::css& stylesheet) override {
        const SelectorMatching::Pass pass(*matching_);
        Base::apply_stylesheet(stylesheet);
    }

    void refresh_styles() override {
        const SelectorMatching::Pass pass(*matching_);
        Base::refresh_styles();
    }

    bool find_styles_changes(litehtml::position::vector& redrawBoxes, int x, int y) override {
        const SelectorMatching::Pass pass(*matching_);
        return Base::find_styles_changes(redrawBoxes, x, y);
    }

    // A query by text parses its selector for the call: what was kept for it goes with it.
    litehtml::elements_vector select_all(const litehtml::tstring& selector) override {
        const SelectorMatching::Pass pass(*matching_);
        return Base::select_all(selector);
    }
    litehtml::elements_vector select_all(const litehtml::css_selector& selector) override {
        const SelectorMatching::Pass pass(*matching_);
        return Base::select_all(selector);
    }
    litehtml::element::ptr select_one(const litehtml::tstring& selector) override {
        const SelectorMatching::Pass pass(*matching_);
        return Base::select_one(selector);
    }
    litehtml::element::ptr select_one(const litehtml::css_selector& selector) override {
        const SelectorMatching::Pass pass(*matching_);
        return Base::select_one(selector);
    }

private:
    // Where `child` stands among the element's children (their number when it is not one).
    std::size_t positionOf(const litehtml::element::ptr& child) const {
        const auto& children = this->m_children;
        return static_cast<std::size_t>(std::find(children.begin(), children.end(), child) - children.begin());
    }

    std::shared_ptr<SelectorMatching> matching_;
};

// A list item: numbered, as litehtml numbers its own, by its place among its parent's items
// from the parent's "start". The first item to be laid out unnumbered numbers every unnumbered
// item of its list in one walk of the list's children (numbering each item by a walk up to it
// cost the square of the list's length).
class MatchingListItem : public MatchingElement<litehtml::html_tag> {
public:
    using MatchingElement<litehtml::html_tag>::MatchingElement;

    int render(int x, int y, int max_width, bool second_pass) override {
        if (needsNumber()) numberItemsOfList();
        return MatchingElement<litehtml::html_tag>::render(x, y, max_width, second_pass);
    }

private:
    bool needsNumber() const { return m_list_style_type >= litehtml::list_style_type_armenian && !numbered_; }

    void numberItemsOfList() {
        numbered_ = true;
        const auto list = parent();
        if (!list) return;
        const char* start = list->get_attr("start");
        long number = start ? boundedListNumber(start) : 1;
        const std::size_t children = list->get_children_count();
        for (std::size_t i = 0; i < children; ++i) {
            const auto child = list->get_child(static_cast<int>(i));
            auto* item = dynamic_cast<MatchingListItem*>(child.get());
            if (item == this || (item && item->needsNumber())) {
                item->numbered_ = true;
                item->set_attr("list_index", std::to_string(number).c_str());
            }
            if (std::strcmp(child->get_tagName(), "li") == 0) ++number;
        }
        if (const auto document = get_document()) {
            if (auto* container = pageContainerOf(*document)) container->countListChildrenWalked(children);
        }
    }

    bool numbered_ = false;
};

template <typename Element>
std::shared_ptr<litehtml::element> made(const std::shared_ptr<litehtml::document>& document,
                                        const std::shared_ptr<SelectorMatching>& matching) {
    return std::make_shared<Element>(document, matching);
}

}  // namespace

std::shared_ptr<litehtml::element> makeMatchingElement(const char* tag, const std::shared_ptr<litehtml::document>& document,
                                                       const std::shared_ptr<SelectorMatching>& matching) {
    const std::string_view name = tag ? tag : "";
    // The classes litehtml makes for these tags; script and style elements hold no elements and
    // are made elsewhere.
    if (name == "br") return made<MatchingElement<litehtml::el_break>>(document, matching);
    if (name == "p") return made<MatchingElement<litehtml::el_para>>(document, matching);
    if (name == "img") return made<MatchingElement<litehtml::el_image>>(document, matching);
    if (name == "table") return made<MatchingElement<litehtml::el_table>>(document, matching);
    if (name == "td" || name == "th") return made<MatchingElement<PageTableCell>>(document, matching);
    if (name == "link") return made<MatchingElement<litehtml::el_link>>(document, matching);
    if (name == "title") return made<MatchingElement<litehtml::el_title>>(document, matching);
    if (name == "a") return made<MatchingElement<litehtml::el_anchor>>(document, matching);
    if (name == "body") return made<MatchingElement<litehtml::el_body>>(document, matching);
    if (name == "div") return made<MatchingElement<litehtml::el_div>>(document, matching);
    if (name == "font") return made<MatchingElement<litehtml::el_font>>(document, matching);
    if (name == "tr") return made<MatchingElement<litehtml::el_tr>>(document, matching);
    if (name == "base") return made<MatchingElement<litehtml::el_base>>(document, matching);
    if (name == "li") return made<MatchingListItem>(document, matching);
    if (name == "script" || name == "style") return nullptr;
    return made<MatchingElement<litehtml::html_tag>>(document, matching);
}

SelectorMatching* selectorMatchingOf(litehtml::document& document) {
    auto* container = dynamic_cast<PageContainer*>(document.container());
    return container ? &container->selectorMatching() : nullptr;
}

}  // namespace ui
