#pragma once

// ui::script::PageDom: what a page's scripts do to its litehtml document, element by element.
// Elements are known to scripts by number. The DOM holds neither the document (its page owns it:
// litehtml gives its fonts back through the page's container) nor the elements in it: a number
// stays valid while its element lives (in the document, or made or taken out by a script and
// not yet put back). Every change restyles what it touched and reports to the change handler,
// which lays the page out again. litehtml stays out of this header.
//
// Limits keep a page's scripts from building without end: nodes made by scripts (elements and
// the pieces of innerHTML) count against Limits::createdNodes, one innerHTML text is at most
// Limits::fragmentBytes, and nothing nests deeper than Limits::maximumDepth (a fragment is cut
// at it, an appendChild past it is refused). What scripts store in the page counts against
// Limits::storedBytes: the texts and fragments they set and the tag names they make, for the
// page's life as the nodes do, and the attributes and styles they set by what they hold now (a
// value set anew counts in place of the one before). A call past a limit changes nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace litehtml {
class document;
class element;
}  // namespace litehtml

namespace ui::script {

class PageDom {
public:
    using Id = long;
    using ElementPtr = std::shared_ptr<litehtml::element>;

    struct Limits {
        std::size_t createdNodes = 100000;
        std::size_t fragmentBytes = 1u << 20;
        int maximumDepth = 512;
        std::size_t storedBytes = 16u << 20;
    };
    enum class Appended { Done, Refused, TooDeep };

    PageDom(const std::shared_ptr<litehtml::document>& document, std::function<void()> onChange, Limits limits);
    ~PageDom();

    // The element's number (given on first sight), and the element of a number.
    Id idOf(const ElementPtr& element);
    ElementPtr element(Id id) const;

    std::optional<Id> root();
    // The first element of `tag` (lowercase) in document order.
    std::optional<Id> first(const std::string& tag);
    // Upper case, as scripts see it ("DIV").
    std::string tagName(Id id) const;
    std::optional<Id> parent(Id id) const;
    // The element children (text pieces are not elements).
    std::vector<Id> children(Id id);
    bool isInDocument(Id id) const;

    std::optional<std::string> attribute(Id id, const std::string& name) const;
    // False when the value would take the page's scripts past their stored bytes.
    bool setAttribute(Id id, const std::string& name, const std::string& value);

    std::string textContent(Id id) const;
    // False when the text or its node would take the page's scripts past their budgets.
    bool setTextContent(Id id, const std::string& text);
    std::string innerHTML(Id id) const;
    // False when the text is past the fragment limit, or its nodes or bytes past the budgets.
    bool setInnerHTML(Id id, const std::string& html);

    // Elements under `scope` (or the whole document) matching a CSS selector, in document order;
    // none for a selector past the limits within which litehtml matches in bounded time
    // (isWithinSelectorLimits: its combinators, its pseudo-classes' arguments), or whose
    // matching ran past its budget (kMaximumMatchingSteps), which are refused.
    std::optional<std::vector<Id>> select(std::optional<Id> scope, const std::string& selector);
    // Whether the last select() was refused for its matching's budget.
    bool lastQueryCut() const { return lastQueryCut_; }

    // None once the page's scripts made as many nodes as the budget allows, or when the tag's
    // name would take them past their stored bytes.
    std::optional<Id> create(const std::string& tag);
    Appended append(Id parent, Id child);
    bool remove(Id parent, Id child);
    // Moves `child` into `parent` just before `reference`, one of the parent's children.
    bool insertBefore(Id parent, Id child, Id reference);
    // The element no longer has the attribute (a class or style it gave is gone at the next restyle).
    void removeAttribute(Id id, const std::string& name);

    // One property of the element's own style attribute ("" when unset), by its CSS name.
    std::string style(Id id, const std::string& property) const;
    // Sets (or, with "", removes) one property of the element's style attribute; a value that
    // uses a CSS variable removes it (PageStyles.h). The element is styled from the attribute
    // at the next restyle(). False when the element's new style would take the page's scripts
    // past their stored bytes.
    bool setStyle(Id id, const std::string& property, const std::string& value);

    // Computes the styles of what changed since the last call (once per batch of changes:
    // restyling an element restyles everything below it). Before layout and geometry reads.
    void restyle();

private:
    void changed(Id id);
    // Counts `adding` bytes the page's scripts store in place of `replacing` (what they or the
    // page's markup held there before); false, counting nothing, past the budget.
    bool store(std::size_t adding, std::size_t replacing);
    // What an attribute of the element holds, name and value (0 when it has none).
    std::size_t attributeBytes(const ElementPtr& element, const std::string& name) const;
    // `bytes` of what the page's scripts store (the text given) count against the budget.
    bool replaceChildren(Id id, const std::string& html, std::size_t bytes);
    // The elements of an HTML fragment, styled by the page's style sheets, not yet in the document,
    // nesting at most `maximumDepth` deep themselves.
    std::vector<ElementPtr> parseFragment(const std::string& html, int maximumDepth);
    // Keeps an element out of the document alive while scripts may put it back.
    void holdDetached(const ElementPtr& element);
    // Forgets the numbers of elements that are gone.
    void forgetGoneElements();

    std::weak_ptr<litehtml::document> document_;
    std::function<void()> onChange_;
    Limits limits_;
    std::size_t createdNodes_ = 0;
    std::size_t storedBytes_ = 0;
    bool lastQueryCut_ = false;
    Id nextId_ = 0;
    std::unordered_map<Id, std::weak_ptr<litehtml::element>> elements_;
    std::unordered_map<const litehtml::element*, Id> ids_;
    std::size_t sweepAt_ = 1024;
    std::unordered_map<const litehtml::element*, ElementPtr> detached_;
    std::vector<Id> dirty_;
};

}  // namespace ui::script
