/*
 * Gives scripts a page's litehtml tree through numeric ids instead of pointers. An id is looked up
 * anew on each call and the element may be gone, so methods have an answer for that case. Elements
 * are held weakly, except those a script created or took out, which are kept alive until appended.
 * Scripts' additions are charged against limits on bytes, nodes and depth. Changes to the tree or
 * its attributes end in changed(), which records the element and notifies the owner; restyle()
 * later brings the styles up to date in one go.
 */
#include "platform/ui/web/script/PageDom.h"

#include "platform/ui/web/HtmlEscaping.h"
#include "platform/ui/web/PageStyles.h"
#include "platform/ui/web/PageNesting.h"
#include "platform/ui/web/PageSelectorLimits.h"
#include "platform/ui/web/PageSelectorMatching.h"

#include <litehtml/litehtml.h>
#include <litehtml/el_text.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

namespace ui::script {

namespace {

// litehtml keeps an element's attributes to itself; serialising innerHTML needs them all.
struct AttributesOf : litehtml::html_tag {
    // Naming the protected member through the derived type yields a pointer to a member of
    // html_tag, which works on any html_tag without casting it to this struct. Nodes that are not
    // an html_tag, such as text, give null.
    static const litehtml::string_map* of(const litehtml::element& element) {
        const auto* tag = dynamic_cast<const litehtml::html_tag*>(&element);
        return tag ? &(tag->*(&AttributesOf::m_attrs)) : nullptr;
    }
};

// The character is taken as unsigned because std::tolower is undefined for negative values, which
// bytes of non-ASCII text can be.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Text nodes and nodes without a tag name are not elements for scripts, though they are children
// in the tree.
bool isElement(const litehtml::element& element) {
    const char* tag = element.get_tagName();
    return tag && *tag && !dynamic_cast<const litehtml::el_text*>(&element);
}

// An element's own style attribute as (property, value) pairs, in order.
std::vector<std::pair<std::string, std::string>> declarationsOf(const char* style) {
    // Cuts at semicolons, then at the first colon, so a value may itself contain colons. "color:
    // red; ;WIDTH:10px" gives (color, red) and (width, 10px); the blank piece has no colon and is
    // dropped.
    std::vector<std::pair<std::string, std::string>> declarations;
    const std::string text = style ? style : "";
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string declaration = text.substr(start, end - start);
        const auto colon = declaration.find(':');
        if (colon != std::string::npos) {
            const std::string name = lowercased(trimmed(declaration.substr(0, colon)));
            if (!name.empty()) declarations.emplace_back(name, trimmed(declaration.substr(colon + 1)));
        }
        start = end + 1;
    }
    return declarations;
}

bool isVoidTag(const std::string& tag) {
    static const std::unordered_set<std::string> voids{"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                       "link", "meta", "source", "track", "wbr"};
    return voids.count(tag) != 0;
}

// Writes the element's children but not the element itself, as innerHTML needs. Text and attribute
// values are escaped again, so the result can be parsed back.
void serialise(const litehtml::element& element, std::string& out) {
    for (std::size_t i = 0; i < element.get_children_count(); ++i) {
        const auto child = element.get_child(static_cast<int>(i));
        if (!isElement(*child)) {
            litehtml::tstring text;
            child->get_text(text);
            out += htmlEscaped(text, false);
            continue;
        }
        const std::string tag = child->get_tagName();
        out += "<" + tag;
        if (const auto* attributes = AttributesOf::of(*child)) {
            for (const auto& [name, value] : *attributes) out += " " + name + "=\"" + htmlEscaped(value, true) + "\"";
        }
        out += ">";
        // A void element such as br has neither content nor a closing tag.
        if (isVoidTag(tag)) continue;
        serialise(*child, out);
        out += "</" + tag + ">";
    }
}

// How deep the element stands (the root is 1).
int depthInTree(const litehtml::element& element) {
    int depth = 1;
    for (auto up = element.parent(); up; up = up->parent()) ++depth;
    return depth;
}

// Visits the element and everything below it, without recursing; `visit` gets each node's depth
// below `top` (the top is 1).
template <typename Visit>
void walkTree(const PageDom::ElementPtr& top, Visit visit) {
    std::vector<std::pair<PageDom::ElementPtr, int>> pending{{top, 1}};
    while (!pending.empty()) {
        // Moved out before the pop: a reference into the vector would dangle after pop_back(), and
        // the emplace_back() below may reallocate.
        auto [node, depth] = std::move(pending.back());
        pending.pop_back();
        visit(depth);
        for (std::size_t i = 0; i < node->get_children_count(); ++i) pending.emplace_back(node->get_child(static_cast<int>(i)), depth + 1);
    }
}

// A lone element has height 1, so depth and height can be added directly in append().
int heightOfTree(const PageDom::ElementPtr& top) {
    int height = 0;
    walkTree(top, [&height](int depth) { height = std::max(height, depth); });
    return height;
}

std::size_t nodesInTree(const PageDom::ElementPtr& top) {
    std::size_t count = 0;
    walkTree(top, [&count](int) { ++count; });
    return count;
}

}  // namespace

// The document is held weakly; methods that need it lock it first and give an empty or refusing
// answer once it is gone.
PageDom::PageDom(const std::shared_ptr<litehtml::document>& document, std::function<void()> onChange, Limits limits)
    : document_(document), onChange_(std::move(onChange)), limits_(limits) {}

PageDom::~PageDom() = default;

// The same live element keeps its id, so scripts can compare elements by id.
PageDom::Id PageDom::idOf(const ElementPtr& element) {
    if (const auto found = ids_.find(element.get()); found != ids_.end()) {
        // The address of an element that is gone may come back for a new one.
        const auto known = elements_.find(found->second);
        if (known != elements_.end() && known->second.lock() == element) return found->second;
    }
    if (elements_.size() >= sweepAt_) forgetGoneElements();
    // Ids only count upwards, so one held for an element that is gone never comes to mean another.
    const Id id = nextId_++;
    elements_[id] = element;
    ids_[element.get()] = id;
    return id;
}

void PageDom::forgetGoneElements() {
    for (auto it = elements_.begin(); it != elements_.end();) {
        it = it->second.expired() ? elements_.erase(it) : std::next(it);
    }
    // An address goes once its id has left elements_, which is why that table is swept first.
    for (auto it = ids_.begin(); it != ids_.end();) {
        it = elements_.contains(it->second) ? std::next(it) : ids_.erase(it);
    }
    // Waiting until the table doubles keeps the sweeps rare: 3000 live elements put the next one
    // at 6000, and 100 put it at 1024.
    sweepAt_ = std::max<std::size_t>(1024, elements_.size() * 2);
}

// Null both for an id that was never given out and for an element that is gone.
PageDom::ElementPtr PageDom::element(Id id) const {
    const auto found = elements_.find(id);
    return found == elements_.end() ? nullptr : found->second.lock();
}

// The id table does not own elements, so without this reference one taken out of the tree would be
// destroyed while a script still knows its id.
void PageDom::holdDetached(const ElementPtr& element) { detached_[element.get()] = element; }

std::optional<PageDom::Id> PageDom::root() {
    const auto document = document_.lock();
    if (!document || !document->root()) return std::nullopt;
    return idOf(document->root());
}

std::optional<PageDom::Id> PageDom::first(const std::string& tag) {
    const auto document = document_.lock();
    if (!document || !document->root()) return std::nullopt;
    if (const auto found = document->root()->select_one(tag)) return idOf(found);
    return std::nullopt;
}

std::string PageDom::tagName(Id id) const {
    const auto el = element(id);
    std::string tag = el && el->get_tagName() ? el->get_tagName() : "";
    // Scripts expect HTML tag names in capitals, as in the DOM.
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::toupper(c); });
    return tag;
}

std::optional<PageDom::Id> PageDom::parent(Id id) const {
    const auto el = element(id);
    const auto up = el ? el->parent() : nullptr;
    if (!up) return std::nullopt;
    // Giving the parent an id may add to the tables, though nothing in the tree changes.
    return const_cast<PageDom*>(this)->idOf(up);
}

// Text nodes are skipped, so a position in this list may differ from the one in the litehtml tree.
std::vector<PageDom::Id> PageDom::children(Id id) {
    std::vector<Id> ids;
    const auto el = element(id);
    if (!el) return ids;
    for (std::size_t i = 0; i < el->get_children_count(); ++i) {
        const auto child = el->get_child(static_cast<int>(i));
        if (isElement(*child)) ids.push_back(idOf(child));
    }
    return ids;
}

// A detached element climbs to a parentless top that is not the root and gives false, as does any
// element once the document is gone.
bool PageDom::isInDocument(Id id) const {
    auto el = element(id);
    const auto document = document_.lock();
    const auto top = document ? document->root() : nullptr;
    while (el) {
        if (el == top) return true;
        el = el->parent();
    }
    return false;
}

std::optional<std::string> PageDom::attribute(Id id, const std::string& name) const {
    const auto el = element(id);
    const char* value = el ? el->get_attr(lowercased(name).c_str()) : nullptr;
    // A missing attribute gives no value, which differs from one that is present but empty.
    if (!value) return std::nullopt;
    return std::string(value);
}

bool PageDom::setAttribute(Id id, const std::string& name, const std::string& value) {
    const auto el = element(id);
    // False is kept for a refused budget; an element that is gone has nothing to store and counts
    // as done.
    if (!el) return true;
    const std::string key = lowercased(name);
    // The element keeps the attribute as the page's markup would have it (its style without
    // the declarations that use CSS variables); what it keeps is what counts.
    const auto kept = page_styles::attributeWithoutVariableUses(key, value);
    // Charged before the change, so a refusal leaves the element as it was. Replacing class "a" (5
    // + 1 bytes) by "wide" (5 + 4) adds 3 bytes.
    if (!store(kept ? key.size() + kept->size() : 0, attributeBytes(el, key))) return false;
    el->set_attr(key.c_str(), value.c_str());
    // Pictures read their address, cells their spans, from the attributes.
    el->parse_attributes();
    changed(id);
    return true;
}

std::string PageDom::textContent(Id id) const {
    const auto el = element(id);
    if (!el) return "";
    litehtml::tstring text;
    el->get_text(text);
    return text;
}

bool PageDom::setTextContent(Id id, const std::string& text) {
    // Escaping makes markup in the text stay text; the budget is charged for the text as given,
    // not its longer escaped form.
    return replaceChildren(id, htmlEscaped(text, false), text.size());
}

std::string PageDom::innerHTML(Id id) const {
    std::string out;
    if (const auto el = element(id)) serialise(*el, out);
    return out;
}

bool PageDom::setInnerHTML(Id id, const std::string& html) { return replaceChildren(id, html, html.size()); }

// Turns markup into parentless nodes, text included, using the page's root only as a temporary
// parent.
std::vector<PageDom::ElementPtr> PageDom::parseFragment(const std::string& html, int maximumDepth) {
    std::vector<ElementPtr> made;
    const auto document = document_.lock();
    const auto top = document ? document->root() : nullptr;
    if (!top) return made;
    // litehtml parses a fragment as a whole document (html, head, body) appended to the parent
    // and styled there; its head's and body's children are the fragment's elements, two below
    // the top.
    MarkupLimits markup;
    // Two levels go to the html wrapper and its head or body: create() passes 1, which gives 3.
    // With no depth left the limit stays at 2, enough for the wrappers alone.
    markup.maximumDepth = std::max(2, maximumDepth + 2);
    const std::string bounded = withinMarkupLimits(html, markup);
    const std::size_t before = top->get_children_count();
    document->append_children_from_utf8(*top, bounded.c_str());
    std::vector<ElementPtr> wrappers;
    // Collected before any is removed, since removeChild() shifts the positions in the list being
    // read.
    for (std::size_t i = before; i < top->get_children_count(); ++i) wrappers.push_back(top->get_child(static_cast<int>(i)));
    for (const auto& wrapper : wrappers) {
        top->removeChild(wrapper);
        for (std::size_t i = 0; i < wrapper->get_children_count(); ++i) {
            const auto part = wrapper->get_child(static_cast<int>(i));
            for (std::size_t j = 0; j < part->get_children_count(); ++j) made.push_back(part->get_child(static_cast<int>(j)));
        }
    }
    // Detached only after all are collected, for the same reason; the caller can then append them
    // to a new parent.
    for (const auto& element : made) {
        if (const auto up = element->parent()) up->removeChild(element);
    }
    return made;
}

bool PageDom::replaceChildren(Id id, const std::string& html, std::size_t bytes) {
    const auto el = element(id);
    if (!el) return true;
    // Subtracting from the limit avoids an overflowing sum, but needs storedBytes_ to stay at or
    // below the limit, as store() keeps it.
    if (html.size() > limits_.fragmentBytes || bytes > limits_.storedBytes - storedBytes_) return false;
    // The new children may only use the depth left below the element: with a maximum of 100 and an
    // element at depth 4, that is 96.
    const auto made = parseFragment(html, limits_.maximumDepth - depthInTree(*el));
    std::size_t nodes = 0;
    for (const auto& child : made) nodes += nodesInTree(child);
    // Counted before any old child is removed, so a refusal leaves the element's content
    // untouched.
    if (createdNodes_ + nodes > limits_.createdNodes) return false;
    createdNodes_ += nodes;
    storedBytes_ += bytes;
    // The first child is taken each time because the list shrinks with each removal.
    while (el->get_children_count() > 0) {
        const auto child = el->get_child(0);
        el->removeChild(child);
        // A script may still hold what it took out and put it back.
        if (ids_.contains(child.get())) holdDetached(child);
    }
    for (const auto& child : made) el->appendChild(child);
    changed(id);
    return true;
}

// No value means the query was refused; an empty list means nothing matched or the scope is gone.
std::optional<std::vector<PageDom::Id>> PageDom::select(std::optional<Id> scope, const std::string& selector) {
    lastQueryCut_ = false;
    if (!isWithinSelectorLimits(selector)) return std::nullopt;
    std::vector<Id> ids;
    const auto document = document_.lock();
    const auto from = scope ? element(*scope) : (document ? document->root() : nullptr);
    if (!from) return ids;
    const auto* matching = document ? selectorMatchingOf(*document) : nullptr;
    // The count tells whether this query ran a matching pass at all; otherwise the cut flag of an
    // earlier pass could be taken for its own.
    const std::size_t passesBefore = matching ? matching->finishedPasses() : 0;
    const auto found = from->select_all(selector);
    // A query whose matching ran past its budget is refused rather than answered in part.
    if (matching && matching->finishedPasses() != passesBefore && matching->lastPassCut()) {
        lastQueryCut_ = true;
        return std::nullopt;
    }
    for (const auto& each : found) {
        if (isElement(*each)) ids.push_back(idOf(each));
    }
    return ids;
}

std::optional<PageDom::Id> PageDom::create(const std::string& tag) {
    const auto document = document_.lock();
    if (!document || createdNodes_ >= limits_.createdNodes) return std::nullopt;
    std::string name = lowercased(tag);
    // Only letters, digits and hyphens are kept, so the name cannot bring other markup into the
    // fragment below: "Foo_Bar!" becomes "foobar".
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c) && c != '-'; }),
               name.end());
    if (name.empty()) name = "span";
    if (!store(name.size(), 0)) return std::nullopt;
    ++createdNodes_;
    const auto made = parseFragment("<" + name + "></" + name + ">", 1);
    // Parsing gives the element the same treatment as page markup; it is created directly only
    // when the parser returns nothing.
    const auto element = made.empty() ? document->create_element(name.c_str(), {}) : made.front();
    if (!element) return std::nullopt;
    // Nothing else owns the new element yet, so without this its id would be dead on return.
    holdDetached(element);
    return idOf(element);
}

PageDom::Appended PageDom::append(Id parent, Id child) {
    const auto up = element(parent);
    const auto el = element(child);
    // Appending an element to itself or to something below it would make a cycle, and the walks up
    // the parents would never end.
    if (!up || !el || up == el || up->is_ancestor(el)) return Appended::Refused;
    // The sum is the level of the deepest node after the move: a parent at depth 5 and a subtree
    // of height 3 reach level 8.
    if (depthInTree(*up) + heightOfTree(el) > limits_.maximumDepth) return Appended::TooDeep;
    // An element has one place in the tree, so appending one that already has a parent moves it.
    if (const auto old = el->parent()) old->removeChild(el);
    up->appendChild(el);
    // The parent owns the element from here on, so the extra reference must go or it would keep
    // the element alive after the tree drops it.
    detached_.erase(el.get());
    changed(child);
    return Appended::Done;
}

bool PageDom::remove(Id parent, Id child) {
    const auto up = element(parent);
    const auto el = element(child);
    if (!up || !el || el->parent() != up) return false;
    up->removeChild(el);
    // Kept so that the script can put it back with append().
    holdDetached(el);
    changed(parent);
    return true;
}

// Reads only the element's own style attribute; values from style sheets do not appear here.
std::string PageDom::style(Id id, const std::string& property) const {
    const auto el = element(id);
    if (!el) return "";
    const std::string name = lowercased(property);
    for (const auto& [key, value] : declarationsOf(el->get_attr("style"))) {
        if (key == name) return value;
    }
    return "";
}

bool PageDom::setStyle(Id id, const std::string& property, const std::string& value) {
    const auto el = element(id);
    if (!el) return true;
    const std::string name = lowercased(trimmed(property));
    if (name.empty()) return true;
    auto declarations = declarationsOf(el->get_attr("style"));
    const auto found = std::find_if(declarations.begin(), declarations.end(), [&](const auto& d) { return d.first == name; });
    // An empty value takes the property away: clearing width in "color:red;width:10px" leaves
    // "color:red;".
    if (value.empty()) {
        if (found != declarations.end()) declarations.erase(found);
    } else if (found != declarations.end()) {
        found->second = value;
    } else {
        declarations.emplace_back(name, value);
    }
    std::string text;
    for (const auto& [key, v] : declarations) text += key + ":" + v + ";";
    // Done before counting, so the budget is charged for the text that is stored.
    text = page_styles::withoutVariableUses(text);
    const std::string attribute = "style";
    if (!store(attribute.size() + text.size(), attributeBytes(el, attribute))) return false;
    // The element's styles are made anew from the attribute at the next restyle: nothing but the
    // attribute (counted above) holds what scripts write.
    el->set_attr("style", text.c_str());
    changed(id);
    return true;
}

namespace {

// The attributes of an element, to take one away (litehtml can only set them).
struct EditableAttributesOf : litehtml::html_tag {
    // Gives the element's live map, so erasing from it changes the element itself.
    static litehtml::string_map* of(litehtml::element& element) {
        auto* tag = dynamic_cast<litehtml::html_tag*>(&element);
        return tag ? &(tag->*(&EditableAttributesOf::m_attrs)) : nullptr;
    }
};

}  // namespace

bool PageDom::insertBefore(Id parent, Id child, Id reference) {
    const auto up = element(parent);
    const auto el = element(child);
    const auto before = element(reference);
    auto* tag = dynamic_cast<litehtml::html_tag*>(up.get());
    if (!tag || !el || !before || before->parent() != up || up == el || up->is_ancestor(el)) return false;
    // An element placed before itself already stands where it should.
    if (el == before) return true;
    if (const auto old = el->parent()) old->removeChild(el);
    up->appendChild(el);
    auto& children = tag->children();
    // Searched only after the child has left its old place, since a move within the same parent
    // shifts the positions.
    const auto at = std::find(children.begin(), children.end(), before);
    // The child was appended last and is turned into place: for x before b, a b c x becomes a x b
    // c.
    std::rotate(at, children.end() - 1, children.end());
    changed(child);
    return true;
}

void PageDom::removeAttribute(Id id, const std::string& name) {
    const auto el = element(id);
    auto* attributes = el ? EditableAttributesOf::of(*el) : nullptr;
    const std::string key = lowercased(name);
    if (!attributes || !attributes->count(key)) return;
    // Adds nothing, so it cannot be refused; it only gives back the bytes of the old value.
    store(0, attributeBytes(el, key));
    // An empty value first, so what litehtml derives from it (the class list) empties too.
    el->set_attr(key.c_str(), "");
    // Erased as well, so that attribute() reports it missing rather than empty.
    attributes->erase(key);
    el->parse_attributes();
    changed(id);
}

bool PageDom::store(std::size_t adding, std::size_t replacing) {
    // The replaced attribute may never have been charged, as with one from the page's own markup,
    // so the subtraction stops at zero instead of wrapping around.
    const std::size_t kept = storedBytes_ - std::min(storedBytes_, replacing);
    if (adding > limits_.storedBytes - kept) return false;
    storedBytes_ = kept + adding;
    return true;
}

// Measures name plus value, as the callers of store() do for what they add; a missing attribute
// counts 0.
std::size_t PageDom::attributeBytes(const ElementPtr& element, const std::string& name) const {
    const char* value = element->get_attr(name.c_str());
    return value ? name.size() + std::strlen(value) : 0;
}

void PageDom::changed(Id id) {
    // The same id may be recorded several times; restyle() reduces the list to distinct elements.
    dirty_.push_back(id);
    if (onChange_) onChange_();
}

void PageDom::restyle() {
    const auto document = document_.lock();
    std::unordered_set<const litehtml::element*> dirty;
    for (const Id id : dirty_) {
        if (const auto el = element(id)) dirty.insert(el.get());
    }
    // Emptied before the restyling, so a change recorded meanwhile waits for the next call instead
    // of being lost.
    dirty_.clear();
    for (const auto* el : dirty) {
        bool underDirty = false;
        // Climbs until a changed ancestor is found: if a list and one of its items both changed,
        // only the list is restyled.
        for (auto up = el->parent(); up && !underDirty; up = up->parent()) underDirty = dirty.count(up.get()) != 0;
        // Restyling the top-most changed element restyles those below it.
        if (!underDirty && document) page_styles::restyle(*document, const_cast<litehtml::element*>(el)->shared_from_this());
    }
}

}  // namespace ui::script
