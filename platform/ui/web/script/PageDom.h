#pragma once

// ui::script::PageDom: what a page's scripts do to its litehtml document, element by element.
// Elements are known to scripts by number; a number stays valid for the page's life (the DOM
// keeps the elements it handed out). Every change restyles what it touched and reports to the
// change handler, which lays the page out again. litehtml stays out of this header.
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

    PageDom(std::shared_ptr<litehtml::document> document, std::function<void()> onChange);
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
    void setAttribute(Id id, const std::string& name, const std::string& value);

    std::string textContent(Id id) const;
    void setTextContent(Id id, const std::string& text);
    std::string innerHTML(Id id) const;
    void setInnerHTML(Id id, const std::string& html);

    // Elements under `scope` (or the whole document) matching a CSS selector, in document order.
    std::vector<Id> select(std::optional<Id> scope, const std::string& selector);

    Id create(const std::string& tag);
    bool append(Id parent, Id child);
    bool remove(Id parent, Id child);
    // Moves `child` into `parent` just before `reference`, one of the parent's children.
    bool insertBefore(Id parent, Id child, Id reference);
    // The element no longer has the attribute (a class or style it gave is gone at the next restyle).
    void removeAttribute(Id id, const std::string& name);

    // One property of the element's own style attribute ("" when unset), by its CSS name.
    std::string style(Id id, const std::string& property) const;
    void setStyle(Id id, const std::string& property, const std::string& value);

    // Computes the styles of what changed since the last call (once per batch of changes:
    // restyling an element restyles everything below it). Before layout and geometry reads.
    void restyle();

private:
    void changed(Id id);
    void replaceChildren(Id id, const std::string& html);
    // The elements of an HTML fragment, styled by the page's style sheets, not yet in the document.
    std::vector<ElementPtr> parseFragment(const std::string& html);

    std::shared_ptr<litehtml::document> document_;
    std::function<void()> onChange_;
    std::vector<ElementPtr> elements_;
    std::unordered_map<const litehtml::element*, Id> ids_;
    std::vector<Id> dirty_;
};

}  // namespace ui::script
