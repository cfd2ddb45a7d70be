#include "platform/ui/web/PageTagPass.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ui {

namespace {

constexpr std::string_view kVoidElements[] = {"area", "base", "br",   "col",   "embed", "hr",    "img",
                                              "input", "link", "meta", "param", "source", "track", "wbr"};

// Elements the parser treats apart: an end tag of another name does not close them.
constexpr std::string_view kSpecialElements[] = {
    "address", "applet", "area", "article", "aside", "base", "basefont", "bgsound", "blockquote", "body", "br",
    "button", "caption", "center", "col", "colgroup", "dd", "details", "dir", "div", "dl", "dt", "embed",
    "fieldset", "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6",
    "head", "header", "hgroup", "hr", "html", "iframe", "img", "input", "keygen", "li", "link", "listing", "main",
    "marquee", "menu", "meta", "nav", "noembed", "noframes", "noscript", "object", "ol", "p", "param", "plaintext",
    "pre", "script", "section", "select", "source", "style", "summary", "table", "tbody", "td", "template",
    "textarea", "tfoot", "th", "thead", "title", "tr", "track", "ul", "wbr", "xmp"};
// Elements an end tag does not reach past (the parser's default scope).
constexpr std::string_view kScopeElements[] = {"applet", "caption", "html", "marquee", "object", "table", "td", "template", "th"};
// Formatting elements: closed where a block stands inside them, the parser keeps the block open.
constexpr std::string_view kFormattingElements[] = {"a", "b", "big", "code", "em", "font", "i", "nobr",
                                                    "s", "small", "strike", "strong", "tt", "u"};

// Elements that end the reach of the list of active formatting elements (a marker).
constexpr std::string_view kMarkerElements[] = {"applet", "caption", "marquee", "object", "td", "template", "th"};
// Special start tags the parser reopens closed formatting elements before, as it does before
// text and any start tag that is not special.
constexpr std::string_view kReopeningSpecials[] = {"applet", "area", "br", "embed", "img", "input", "keygen",
                                                    "marquee", "object", "wbr", "xmp"};
// Formatting elements the list holds at once (after its last marker); further formatting start
// tags are left out. Each one the parser reopens is an element the text does not show, so the
// list bounds what a few bytes of markup can make the parser build.
constexpr std::size_t kMaximumActiveFormatting = 16;

template <std::size_t N>
bool isOneOf(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

bool isSpecial(std::string_view name) {
    static const std::unordered_set<std::string_view> special(std::begin(kSpecialElements), std::end(kSpecialElements));
    return special.contains(name);
}

// The parser's stack of open elements, as far as its depth goes: an end tag closes the
// elements above the one it names only where the parser does (nothing special between for
// most names, no scope boundary between for special ones); the end tag of a formatting element
// with a block inside it takes the element out from below the block and opens a copy inside it
// (the block stays open); the end tags of body and html close nothing.
class OpenElements {
public:
    int depth() const { return static_cast<int>(nodes_.size()) - gone_; }

    // Text: the parser reopens the formatting elements closed meanwhile.
    void text() { reopenFormatting(); }

    // The elements the parser made so far, as far as the stack follows it (reopened formatting
    // elements and moved copies included; the others count them through made()).
    std::size_t made() const { return made_; }
    void made(std::size_t more) { made_ += more; }

    // A start tag of `name` with `attributes` (as written) under `cap`, when the page may still
    // have elements (`room`): whether it is kept.
    bool start(const std::string& name, const std::string& attributes, int cap, bool room) {
        const bool formatting = isOneOf(kFormattingElements, name);
        // An open <a> or <nobr> is closed by the next one, as by its end tag.
        if (name == "a" && activeEntry(name)) {
            close(name);
            if (const auto entry = activeEntry(name)) active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(*entry));
        }
        if (formatting || !isSpecial(name) || isOneOf(kReopeningSpecials, name)) reopenFormatting();
        if (name == "nobr" && byName_.contains(name) && !byName_[name].empty()) {
            close(name);
            reopenFormatting();
        }
        bool keep = depth() < cap && room;
        if (formatting && keep) keep = addFormatting(name, attributes);
        open(name, keep);
        if (formatting && keep) active_.back().node = nodes_.size() - 1;
        if (isOneOf(kMarkerElements, name)) active_.push_back({"", "", true, nodes_.size() - 1});
        return keep;
    }

    void open(const std::string& name, bool kept) {
        Node node = nodes_.empty() ? Node{} : nodes_.back();
        node.name = name;
        node.kept = kept;
        node.gone = false;
        const bool special = isSpecial(name);
        node.specials += special;
        node.scopes += special && isOneOf(kScopeElements, name);
        node.lists += name == "ol" || name == "ul";
        node.buttons += name == "button";
        byName_[name].push_back(nodes_.size());
        nodes_.push_back(std::move(node));
        if (kept) ++made_;
    }

    // Acts on the element an end tag of `name` reaches; whether that element was kept (none
    // when the tag names no open element).
    std::optional<bool> close(const std::string& name) {
        if (name == "body" || name == "html") return std::nullopt;
        if (const auto entry = activeEntry(name); entry && !active_[*entry].node) {
            // A closed formatting element waiting to be reopened: its end tag only forgets it.
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(*entry));
            return true;
        }
        const auto found = byName_.find(name);
        if (found == byName_.end() || found->second.empty()) return std::nullopt;
        const std::size_t at = found->second.back();
        const Node& target = nodes_[at];
        const Node& top = nodes_.back();
        const bool kept = target.kept;
        const int specialsAbove = top.specials - target.specials;
        const int scopesAbove = top.scopes - target.scopes;
        if (!isSpecial(name)) {
            if (isOneOf(kFormattingElements, name) && scopesAbove == 0 && specialsAbove > 0) {
                moveAboveBlock(at);
            } else if (specialsAbove == 0) {
                closeThrough(at);
                forget(name);
            }
            return kept;
        }
        const int boundariesAbove = scopesAbove + (name == "li" ? top.lists - target.lists : 0) +
                                    (name == "p" ? top.buttons - target.buttons : 0);
        if (boundariesAbove == 0 || name == "table") closeThrough(at);
        return kept;
    }

private:
    // Counts of kinds of elements from the bottom of the stack up to this one (itself included).
    struct Node {
        std::string name;
        bool kept = true;
        // Taken out from the middle of the stack (only formatting elements are).
        bool gone = false;
        int specials = 0;
        int scopes = 0;
        int lists = 0;
        int buttons = 0;
    };

    // One entry of the parser's list of active formatting elements: a formatting element, open
    // (its node) or closed by an end tag of another element and waiting to be reopened; or a
    // marker (a cell, caption, object...), which the list does not reach past.
    struct Formatting {
        std::string name;
        std::string attributes;
        bool marker = false;
        std::optional<std::size_t> node;
    };

    void closeThrough(std::size_t at) {
        while (nodes_.size() > at) {
            const std::size_t top = nodes_.size() - 1;
            if (nodes_.back().gone) {
                --gone_;
            } else {
                byName_[nodes_.back().name].pop_back();
            }
            nodes_.pop_back();
            leaveFormatting(top);
        }
    }

    // The node at `index` left the stack: a marker takes the entries after it from the list, a
    // formatting element waits to be reopened.
    void leaveFormatting(std::size_t index) {
        for (std::size_t i = active_.size(); i > 0; --i) {
            Formatting& entry = active_[i - 1];
            if (entry.node != index) continue;
            if (entry.marker) {
                active_.resize(i - 1);
            } else {
                entry.node.reset();
            }
            return;
        }
    }

    // The end tag of a formatting element closed it: the list forgets it.
    void forget(const std::string& name) {
        for (std::size_t i = active_.size(); i > 0 && !active_[i - 1].marker; --i) {
            if (active_[i - 1].name == name && !active_[i - 1].node) {
                active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(i - 1));
                return;
            }
        }
    }

    // The last entry named `name` after the last marker.
    std::optional<std::size_t> activeEntry(const std::string& name) const {
        for (std::size_t i = active_.size(); i > 0 && !active_[i - 1].marker; --i) {
            if (active_[i - 1].name == name) return i - 1;
        }
        return std::nullopt;
    }

    // Adds a formatting element to the list: a fourth one of the same name and attributes
    // takes the place of the first (as the parser does); none past the list's limit.
    bool addFormatting(const std::string& name, const std::string& attributes) {
        std::size_t after = active_.size();
        while (after > 0 && !active_[after - 1].marker) --after;
        std::vector<std::size_t> same;
        for (std::size_t i = after; i < active_.size(); ++i) {
            if (active_[i].name == name && active_[i].attributes == attributes) same.push_back(i);
        }
        if (same.size() >= 3) active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(same.front()));
        else if (active_.size() - after >= kMaximumActiveFormatting) return false;
        active_.push_back({name, attributes, false, std::nullopt});
        return true;
    }

    // The parser opens again, in order, the closed formatting elements after the last open
    // one or marker.
    void reopenFormatting() {
        std::size_t from = active_.size();
        while (from > 0 && !active_[from - 1].marker && !active_[from - 1].node) --from;
        for (std::size_t i = from; i < active_.size(); ++i) {
            open(active_[i].name, true);
            active_[i].node = nodes_.size() - 1;
        }
    }

    void moveAboveBlock(std::size_t at) {
        nodes_[at].gone = true;
        ++gone_;
        const std::string name = nodes_[at].name;
        byName_[name].pop_back();
        open(name, nodes_[at].kept);
        for (auto& entry : active_) {
            if (entry.node == at) entry.node = nodes_.size() - 1;
        }
    }

    std::vector<Node> nodes_;
    std::vector<Formatting> active_;
    int gone_ = 0;
    std::size_t made_ = 0;
    // Where the open elements of each name stand, the nearest last.
    std::unordered_map<std::string, std::vector<std::size_t>> byName_;
};

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; }

std::string lowercaseName(std::string_view text) {
    std::string name(text);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Where a tag that starts at `at` ends (after its '>'), quotes in attributes respected.
std::size_t endOfTag(std::string_view html, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            if (i > 0 && html[i - 1] == '=') quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return html.size();
}

// Where raw text of `name` (script, style...) ends: at its end tag, in any letter case.
std::size_t endOfRawText(std::string_view html, std::size_t from, const std::string& name) {
    for (std::size_t i = html.find("</", from); i != std::string_view::npos; i = html.find("</", i + 2)) {
        if (lowercaseName(html.substr(i + 2, name.size())) == name) return i;
    }
    return html.size();
}

bool isRawTextElement(const std::string& name) {
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" ||
           name == "iframe" || name == "noembed" || name == "noframes";
}

}  // namespace

bool isVoidElement(std::string_view name) { return isOneOf(kVoidElements, name); }

std::optional<std::string> withTagsLeftOut(std::string_view html, const TagCaps& caps) {
    OpenElements open;
    std::string out;
    std::size_t copiedUpTo = 0;
    bool leftOut = false;
    const auto leaveOut = [&](std::size_t from, std::size_t to) {
        out.append(html.substr(copiedUpTo, from - copiedUpTo));
        copiedUpTo = to;
        leftOut = true;
    };
    // Whether the page may still have another element (a comment counts as one: the layout
    // makes one of each).
    const auto room = [&] { return open.made() < caps.elements; };
    std::size_t i = 0;
    // Where text since the last tag starts.
    std::size_t textFrom = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            const bool empty = html.compare(i, 5, "<!-->") == 0 || html.compare(i, 6, "<!--->") == 0;
            const std::size_t close = empty ? i : html.find("-->", i + 4);
            const std::size_t end = close == std::string_view::npos ? html.size() : html.find('>', close) + 1;
            if (room()) open.made(1);
            else leaveOut(i, end);
            i = end;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        const std::size_t nameStart = i + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && isNameCharacter(html[nameEnd])) ++nameEnd;
        if (nameEnd == nameStart || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) {
            i = (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?' || closing)) ? endOfTag(html, i) : i + 1;
            continue;
        }
        const std::string name = lowercaseName(html.substr(nameStart, nameEnd - nameStart));
        const std::size_t tagEnd = endOfTag(html, nameEnd);
        if (i > textFrom) open.text();
        textFrom = tagEnd;
        bool keep = true;
        if (closing) {
            if (const auto kept = open.close(name)) {
                keep = *kept;
            } else if (name == "p" || name == "br") {
                // The parser makes an element for an end tag of a p that is not open, and for </br>.
                keep = room();
                if (keep) open.made(1);
            }
        } else if (!isVoidElement(name)) {
            // "<div/>" opens a div all the same.
            keep = open.start(name, std::string(html.substr(nameEnd, tagEnd - nameEnd)), caps.depth, room());
        } else {
            if (!isSpecial(name) || isOneOf(kReopeningSpecials, name)) open.text();
            keep = room();
            if (keep) open.made(1);
        }
        if (!keep) leaveOut(i, tagEnd);
        i = tagEnd;
        if (!closing && isRawTextElement(name)) i = textFrom = endOfRawText(html, i, name);
        if (!closing && name == "plaintext") break;
    }
    if (!leftOut) return std::nullopt;
    out.append(html.substr(copiedUpTo));
    return out;
}

}  // namespace ui
