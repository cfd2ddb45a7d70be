#include "platform/foundation/text/HtmlNestingLimit.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fnd {

// Named apart from the other passes over HTML, which share a unity file with this one.
namespace nesting {
namespace {

constexpr std::size_t kEnd = std::string_view::npos;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '.' || c == '-';
}

// Elements libxml2 opens and closes at once.
bool isEmptyElement(const std::string& name) {
    static const std::unordered_set<std::string> names{"area", "base",  "basefont", "br",   "col",  "frame", "hr",
                                                       "img",  "input", "isindex",  "link", "meta", "param"};
    return names.contains(name);
}

// For each element, the start tags before which libxml2 closes it when it is the element open
// last (and so on down, while the next one open is closed by the tag too).
const std::unordered_map<std::string, std::unordered_set<std::string>>& closingStartTags() {
    static const std::unordered_map<std::string, std::unordered_set<std::string>> table{
        {"a", {"a", "fieldset", "table", "td", "th"}},
        {"address", {"dd", "dl", "dt", "form", "li", "ul"}},
        {"b", {"center", "p", "td", "th"}},
        {"big", {"p"}},
        {"caption", {"col", "colgroup", "tbody", "tfoot", "thead", "tr"}},
        {"colgroup", {"colgroup", "tbody", "tfoot", "thead", "tr"}},
        {"dd", {"dt"}},
        {"dir", {"dd", "dl", "dt", "form", "ul"}},
        {"dl", {"form", "li"}},
        {"dt", {"dd", "dl"}},
        {"font", {"center", "td", "th"}},
        {"form", {"form"}},
        {"h1", {"fieldset", "form", "li", "p", "table"}},
        {"h2", {"fieldset", "form", "li", "p", "table"}},
        {"h3", {"fieldset", "form", "li", "p", "table"}},
        {"h4", {"fieldset", "form", "li", "p", "table"}},
        {"h5", {"fieldset", "form", "li", "p", "table"}},
        {"h6", {"fieldset", "form", "li", "p", "table"}},
        {"i", {"center", "p", "td", "th"}},
        {"legend", {"fieldset"}},
        {"li", {"li"}},
        {"listing", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
        {"menu", {"dd", "dl", "dt", "form", "ul"}},
        {"ol", {"form", "ul"}},
        {"option", {"optgroup", "option"}},
        {"p", {"address", "blockquote", "caption", "center", "col", "colgroup", "dd",    "dir", "div", "dl",
               "dt",      "fieldset",   "form",    "frameset", "h1", "h2",      "h3",   "h4",  "h5",  "h6",
               "hr",      "li",         "menu",    "ol",     "p",  "pre",      "table", "tbody", "td", "tfoot",
               "th",      "title",      "tr",      "ul",     "listing", "xmp"}},
        {"pre", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
        {"s", {"p"}},
        {"small", {"p"}},
        {"span", {"td", "th"}},
        {"strike", {"p"}},
        {"tbody", {"tbody", "tfoot"}},
        {"td", {"tbody", "td", "tfoot", "th", "tr"}},
        {"tfoot", {"tbody"}},
        {"th", {"tbody", "td", "tfoot", "th", "tr"}},
        {"thead", {"tbody", "tfoot"}},
        {"tr", {"tbody", "tfoot", "tr"}},
        {"tt", {"p"}},
        {"u", {"p", "td", "th"}},
        {"ul", {"address", "form", "menu", "ol", "pre"}},
        {"xmp", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
    };
    return table;
}

bool closesOnStart(const std::string& startTag, const std::string& open) {
    const auto& table = closingStartTags();
    const auto found = table.find(open);
    return found != table.end() && found->second.contains(startTag);
}

// libxml2's ranks of elements for end tags: an end tag closes the elements open above its own
// only when none of them ranks higher than it; otherwise it is ignored.
constexpr std::array<int, 7> kRanks = {150, 160, 170, 180, 190, 200, 220};

int rankOf(const std::string& name) {
    static const std::unordered_map<std::string, int> ranks{{"div", 150},   {"td", 160},    {"th", 160},
                                                            {"tr", 170},    {"thead", 180}, {"tbody", 180},
                                                            {"tfoot", 180}, {"table", 190}, {"head", 200},
                                                            {"body", 200},  {"html", 220}};
    const auto found = ranks.find(name);
    return found == ranks.end() ? 100 : found->second;
}

// The elements libxml2 holds open, as far as the pass follows it, with whether each start tag
// was kept.
class OpenElements {
public:
    int depth() const { return static_cast<int>(nodes_.size()); }

    void start(const std::string& name, bool kept) {
        Node node = nodes_.empty() ? Node{} : nodes_.back();
        node.name = name;
        node.kept = kept;
        const int rank = rankOf(name);
        for (std::size_t i = 0; i < kRanks.size(); ++i) node.ranksBelow[i] += kRanks[i] == rank;
        byName_[name].push_back(nodes_.size());
        nodes_.push_back(std::move(node));
    }

    // Closes the elements open last that a start tag of `name` closes.
    void closeBefore(const std::string& name) {
        while (!nodes_.empty() && closesOnStart(name, nodes_.back().name)) pop();
    }

    // The elements open now stay open: end tags that reach them are left out.
    void holdOpen() { held_ = nodes_.size(); }

    // Acts on the element an end tag of `name` reaches: whether the end tag is kept (its
    // start tag was, and the element is not one held open); none when the tag closes nothing.
    std::optional<bool> end(const std::string& name) {
        const auto found = byName_.find(name);
        if (found == byName_.end() || found->second.empty()) return std::nullopt;
        const std::size_t at = found->second.back();
        if (at < held_) return false;
        const int rank = rankOf(name);
        for (std::size_t i = 0; i < kRanks.size(); ++i) {
            if (kRanks[i] > rank && nodes_.back().ranksBelow[i] > nodes_[at].ranksBelow[i]) return std::nullopt;
        }
        const bool kept = nodes_[at].kept;
        while (nodes_.size() > at) pop();
        return kept;
    }

private:
    struct Node {
        std::string name;
        bool kept = true;
        // How many elements of each rank stand from the bottom up to this one (itself included).
        std::array<int, kRanks.size()> ranksBelow{};
    };

    void pop() {
        byName_[nodes_.back().name].pop_back();
        nodes_.pop_back();
    }

    std::vector<Node> nodes_;
    std::size_t held_ = 0;
    std::unordered_map<std::string, std::vector<std::size_t>> byName_;
};

// A tag whose name starts at `at`: its name in lower case (libxml2 reads at most 100
// characters of it) and where it ends (after its '>'; quoted values may hold one).
struct Tag {
    std::string name;
    std::size_t end = 0;
    bool selfClosing = false;
};

Tag readTag(std::string_view html, std::size_t at) {
    Tag tag;
    std::size_t i = at;
    while (i < html.size() && i < at + 100 && isNameCharacter(html[i])) tag.name += lowered(html[i++]);
    char quote = 0;
    for (; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if ((c == '"' || c == '\'') && i > at) {
            std::size_t before = i - 1;
            while (before > at && isBlank(html[before])) --before;
            if (html[before] == '=') quote = c;
        } else if (c == '>') {
            tag.end = i + 1;
            tag.selfClosing = html[i - 1] == '/';
            return tag;
        }
    }
    tag.end = html.size();
    return tag;
}

// Where the text of a script or style element ends: libxml2 reads it to the first "</" and a letter.
std::size_t endOfRawText(std::string_view html, std::size_t from) {
    for (std::size_t i = html.find("</", from); i != kEnd; i = html.find("</", i + 2)) {
        if (i + 2 < html.size() && isAsciiLetter(html[i + 2])) return i;
    }
    return html.size();
}

std::size_t afterComment(std::string_view html, std::size_t from) {
    for (std::size_t dashes = html.find("--", from); dashes != kEnd; dashes = html.find("--", dashes + 1)) {
        if (html.compare(dashes + 2, 1, ">") == 0) return dashes + 3;
        if (html.compare(dashes + 2, 2, "!>") == 0) return dashes + 4;
    }
    return html.size();
}

std::size_t after(std::string_view html, std::size_t from, char what) {
    const std::size_t found = html.find(what, std::min(from, html.size()));
    return found == kEnd ? html.size() : found + 1;
}

std::optional<std::string> limited(std::string_view html, int maximumDepth, const std::vector<std::string>& openAround) {
    OpenElements open;
    for (const std::string& name : openAround) open.start(name, true);
    open.holdOpen();
    std::string out;
    std::size_t copied = 0;
    bool leftOut = false;
    const auto leaveOut = [&](std::size_t from, std::size_t to) {
        out.append(html.substr(copied, from - copied));
        copied = to;
        leftOut = true;
    };
    std::size_t i = 0;
    while ((i = html.find('<', i)) != kEnd) {
        const char next = i + 1 < html.size() ? html[i + 1] : '\0';
        if (html.compare(i, 4, "<!--") == 0) {
            i = afterComment(html, i + 4);
        } else if (next == '!' && i + 2 < html.size() && lowered(html[i + 2]) == 'd') {
            // A document type (anything else after "<!" is text to libxml2).
            i = after(html, i + 2, '>');
        } else if (next == '?' && i + 2 < html.size() && (isAsciiLetter(html[i + 2]) || html[i + 2] == '_' || html[i + 2] == ':')) {
            i = after(html, i + 2, '>');
        } else if (next == '/' && i + 2 < html.size() && isAsciiLetter(html[i + 2])) {
            const Tag tag = readTag(html, i + 2);
            const std::optional<bool> kept = open.end(tag.name);
            if (kept && !*kept) leaveOut(i, tag.end);
            i = tag.end;
        } else if (isAsciiLetter(next)) {
            const Tag tag = readTag(html, i + 1);
            open.closeBefore(tag.name);
            bool keep = true;
            if (!isEmptyElement(tag.name) && !tag.selfClosing) {
                keep = open.depth() < maximumDepth;
                open.start(tag.name, keep);
                if (!keep) leaveOut(i, tag.end);
            }
            i = tag.end;
            // Without its start tag, what a script or style held is read as markup.
            if (keep && (tag.name == "script" || tag.name == "style")) i = endOfRawText(html, i);
        } else {
            ++i;
        }
    }
    if (!leftOut) return std::nullopt;
    out.append(html.substr(copied));
    return out;
}

}  // namespace
}  // namespace nesting

std::optional<std::string> withNestingLimited(std::string_view html, int maximumDepth,
                                              const std::vector<std::string>& openAround) {
    return nesting::limited(html, maximumDepth, openAround);
}

}  // namespace fnd
