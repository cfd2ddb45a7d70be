#include "platform/foundation/text/HtmlAttributeLimit.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace fnd {

namespace {

constexpr std::size_t kEnd = std::string_view::npos;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - std::min(at, text.size()) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lowered(text[at + i]) != word[i]) return false;
    }
    return true;
}

// Just after the first `what` at or after `from`; the text's end without one.
std::size_t after(std::string_view text, std::size_t from, char what) {
    const std::size_t found = text.find(what, std::min(from, text.size()));
    return found == kEnd ? text.size() : found + 1;
}

// A span of the text to leave out.
struct Cut {
    std::size_t from;
    std::size_t to;
};

// One tag as read: where it ends (after its '>', or the text's end), its name in lower case,
// and what to leave out of it.
struct Tag {
    std::size_t end = 0;
    std::string name;
    bool selfClosing = false;
    std::optional<Cut> cut;
};

// What the tags of the document's html element, and those of its body, hold together. The
// parsers add the attributes of every further html start tag to the one html element (and those
// of body start tags to the body), looking for each among those it holds: those tags count as one.
class MergedCounts {
public:
    std::size_t* of(const std::string& name) {
        if (name == "html") return &html_;
        if (name == "body") return &body_;
        return nullptr;
    }

private:
    std::size_t html_ = 0;
    std::size_t body_ = 0;
};

// Counts a tag's attributes as they start (after `counted` others) and marks where the one past
// the limit starts.
class AttributeCount {
public:
    explicit AttributeCount(std::size_t maximum, std::size_t* counted = nullptr)
        : maximum_(maximum), counted_(counted), count_(counted ? *counted : 0) {}
    ~AttributeCount() {
        if (counted_) *counted_ = count_;
    }
    AttributeCount(const AttributeCount&) = delete;
    AttributeCount& operator=(const AttributeCount&) = delete;

    void started(std::size_t at) {
        if (++count_ > maximum_ && from_ == kEnd) from_ = at;
    }
    // The tag ends with the character at `closing` (its '>', or the '/' of "/>", or the text's end).
    std::optional<Cut> cutBefore(std::size_t closing) const {
        if (from_ == kEnd) return std::nullopt;
        return Cut{from_, closing};
    }

private:
    std::size_t maximum_;
    std::size_t* counted_;
    std::size_t count_;
    std::size_t from_ = kEnd;
};

// ---- The standard's reading ----

bool isStandardSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Reads a tag whose name starts at `at`, through the tokenizer's states for tags (a start tag's
// attributes count together with those in `merged`, when given).
Tag readStandardTag(std::string_view text, std::size_t at, std::size_t maximum, MergedCounts* merged) {
    Tag tag;
    std::size_t i = at;
    while (i < text.size() && !isStandardSpace(text[i]) && text[i] != '/' && text[i] != '>') tag.name += lowered(text[i++]);
    enum class State { BeforeName, Name, AfterName, BeforeValue, Unquoted, AfterQuoted, SelfClosing };
    State state = State::BeforeName;
    AttributeCount count(maximum, merged ? merged->of(tag.name) : nullptr);
    std::size_t slash = kEnd;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>' && state != State::BeforeValue && state != State::SelfClosing) {
            tag.end = i + 1;
            tag.cut = count.cutBefore(i);
            return tag;
        }
        switch (state) {
        case State::BeforeName:
        case State::AfterName:
            if (isStandardSpace(c)) break;
            if (c == '/') {
                state = State::SelfClosing;
                slash = i;
            } else if (c == '=' && state == State::AfterName) {
                state = State::BeforeValue;
            } else {
                count.started(i);
                state = State::Name;
            }
            break;
        case State::Name:
            if (isStandardSpace(c)) state = State::AfterName;
            else if (c == '/') state = State::SelfClosing, slash = i;
            else if (c == '=') state = State::BeforeValue;
            break;
        case State::BeforeValue:
            if (isStandardSpace(c)) break;
            if (c == '>') {
                tag.end = i + 1;
                tag.cut = count.cutBefore(i);
                return tag;
            }
            if (c == '"' || c == '\'') {
                // A quoted value ends only at its quote.
                const std::size_t close = text.find(c, i + 1);
                if (close == kEnd) i = text.size();
                else i = close;
                state = State::AfterQuoted;
            } else {
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (isStandardSpace(c)) state = State::BeforeName;
            break;
        case State::AfterQuoted:
            if (isStandardSpace(c)) {
                state = State::BeforeName;
            } else if (c == '/') {
                state = State::SelfClosing;
                slash = i;
            } else {
                // Read again as the start of the next attribute.
                state = State::BeforeName;
                --i;
            }
            break;
        case State::SelfClosing:
            if (c == '>') {
                tag.end = i + 1;
                tag.selfClosing = true;
                tag.cut = count.cutBefore(slash);
                return tag;
            }
            state = State::BeforeName;
            --i;
            break;
        }
    }
    // A tag the text ends in is dropped by the parser; what it read of it goes all the same.
    tag.end = text.size();
    tag.cut = count.cutBefore(text.size());
    return tag;
}

// A comment starts at `from` (after "<!--"): "<!-->" and "<!--->" end at once, others at the
// first "-->" or "--!>" (with any number of dashes before the '>').
std::size_t endOfStandardComment(std::string_view text, std::size_t from) {
    if (from < text.size() && text[from] == '>') return from + 1;
    if (from + 1 < text.size() && text[from] == '-' && text[from + 1] == '>') return from + 2;
    for (std::size_t dashes = text.find("--", from); dashes != kEnd; dashes = text.find("--", dashes + 1)) {
        std::size_t j = dashes + 2;
        while (j < text.size() && text[j] == '-') ++j;
        if (j < text.size() && text[j] == '>') return j + 1;
        if (j + 1 < text.size() && text[j] == '!' && text[j + 1] == '>') return j + 2;
        dashes = j - 2;
    }
    return text.size();
}

// Where raw text of `name` ends: at "</name" followed by a space, '/' or '>', in any letter case.
std::size_t endOfStandardRawText(std::string_view text, std::size_t from, const std::string& name) {
    for (std::size_t i = text.find("</", from); i != kEnd; i = text.find("</", i + 2)) {
        const std::size_t next = i + 2 + name.size();
        if (startsWithIgnoringCase(text, i + 2, name) &&
            (next == text.size() || isStandardSpace(text[next]) || text[next] == '/' || text[next] == '>'))
            return i;
    }
    return text.size();
}

// Start tags that end foreign content (svg, math) where they stand.
bool leavesForeignContent(const std::string& name) {
    static const std::unordered_set<std::string> names{
        "b",   "big",  "blockquote", "body", "br",     "center", "code",   "dd",  "div", "dl", "dt",
        "em",  "embed", "h1",        "h2",   "h3",     "h4",     "h5",     "h6",  "head", "hr", "i",
        "img", "li",   "listing",    "menu", "meta",   "nobr",   "ol",     "p",   "pre", "ruby", "s",
        "small", "span", "strong",   "strike", "sub",  "sup",    "table",  "tt",  "u",   "ul", "var"};
    return names.contains(name);
}

bool isStandardRawText(const std::string& name) {
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" ||
           name == "iframe" || name == "noembed" || name == "noframes" || name == "plaintext";
}

// Start tags that close an open select; with `inTable` (a table was open when the select
// started), those of table parts too. Elsewhere in a select the parser leaves start tags out.
bool closesSelect(const std::string& name, bool inTable) {
    static const std::unordered_set<std::string> names{"select", "input", "keygen", "textarea"};
    static const std::unordered_set<std::string> tableParts{"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"};
    return names.contains(name) || (inTable && tableParts.contains(name));
}

// Elements without content or end tag: the parser does not keep them open.
bool isStandardVoid(const std::string& name) {
    static const std::unordered_set<std::string> names{"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame",
                                                       "hr", "img", "input", "keygen", "link", "meta", "param", "source",
                                                       "track", "wbr"};
    return names.contains(name);
}

enum class Namespace { Html, Svg, MathMl };

// An element open inside svg or math (the outermost svg or math included).
struct ForeignElement {
    std::string name;
    Namespace space;
    // An annotation-xml that holds HTML (its encoding says so).
    bool holdsHtml = false;
};

// Where the parser reads the start tags inside the element as HTML: svg's foreignObject, desc
// and title, math's text elements (but for mglyph and malignmark), an annotation-xml of HTML.
bool isIntegrationPoint(const ForeignElement& element, const std::string& startTag) {
    if (element.space == Namespace::Svg) return element.name == "foreignobject" || element.name == "desc" || element.name == "title";
    if (element.space != Namespace::MathMl) return false;
    if (element.holdsHtml) return true;
    static const std::unordered_set<std::string> text{"mi", "mo", "mn", "ms", "mtext"};
    return text.contains(element.name) && startTag != "mglyph" && startTag != "malignmark";
}

// Whether an annotation-xml start tag (its text from `from` to `to`) names an HTML encoding.
bool namesHtmlEncoding(std::string_view text, std::size_t from, std::size_t to) {
    std::string tag;
    for (std::size_t i = from; i < to; ++i) tag += lowered(text[i]);
    return tag.find("encoding") != std::string::npos &&
           (tag.find("text/html") != std::string::npos || tag.find("application/xhtml+xml") != std::string::npos);
}

// Follows the places the standard's parser reads as raw text or CDATA as far as they do not
// depend on much of the tree: inside svg or math it reads "<script>" and the like as markup and
// "<![CDATA[" as text up to "]]>" (but where the element open last is an HTML one, as at an
// integration point); inside a select it leaves raw text elements but script out, and svg and
// math, and reads what they hold as markup, and so it does with all but noframes once a
// frameset came. What it reads as text it skips only where the parser surely does.
class StandardReading {
public:
    StandardReading(std::string_view text, std::size_t maximum) : text_(text), maximum_(maximum) {}

    std::vector<Cut> cuts() {
        std::size_t i = 0;
        while ((i = text_.find('<', i)) != kEnd) i = afterMarkup(i);
        return std::move(cuts_);
    }

private:
    // Reads what starts with the '<' at `at`; where reading goes on.
    std::size_t afterMarkup(std::size_t at) {
        const char next = at + 1 < text_.size() ? text_[at + 1] : '\0';
        if (next == '!') return afterDeclaration(at);
        if (next == '?') return after(text_, at + 2, '>');
        if (next == '/') {
            const char first = at + 2 < text_.size() ? text_[at + 2] : '\0';
            if (isAsciiLetter(first)) {
                const Tag tag = read(at + 2, nullptr);
                ended(tag.name);
                return tag.end;
            }
            if (first == '>') return at + 3;
            return at + 2 >= text_.size() ? text_.size() : after(text_, at + 2, '>');
        }
        if (!isAsciiLetter(next)) return at + 1;
        const Tag tag = read(at + 1, &merged_);
        const bool html = readsAsHtml(tag.name);
        const bool raw = html && readsAsRawText(tag.name);
        if (html) startedAsHtml(tag);
        else startedAsForeign(tag, at);
        if (!raw) return tag.end;
        if (tag.name == "plaintext") return text_.size();
        return endOfStandardRawText(text_, tag.end, tag.name);
    }

    std::size_t afterDeclaration(std::size_t at) {
        if (text_.compare(at, 4, "<!--") == 0) return endOfStandardComment(text_, at + 4);
        // CDATA only where the element open last is an svg or math one.
        if (inForeignElement() && text_.compare(at, 9, "<![CDATA[") == 0) {
            const std::size_t close = text_.find("]]>", at + 9);
            return close == kEnd ? text_.size() : close + 3;
        }
        // A document type and any other declaration end at the first '>', quotes or not.
        return after(text_, at + 2, '>');
    }

    Tag read(std::size_t at, MergedCounts* merged) {
        Tag tag = readStandardTag(text_, at, maximum_, merged);
        if (tag.cut) cuts_.push_back(*tag.cut);
        return tag;
    }

    bool inForeignElement() const { return !foreign_.empty() && foreign_.back().space != Namespace::Html; }

    // Whether the parser reads a start tag of `name` by the rules of HTML (and not as an svg or
    // math element).
    bool readsAsHtml(const std::string& name) const {
        if (!inForeignElement()) return true;
        return leavesForeignContent(name) || isIntegrationPoint(foreign_.back(), name);
    }

    bool readsAsRawText(const std::string& name) const {
        if (!isStandardRawText(name)) return false;
        if (frameset_) return name == "noframes";
        if (inSelect_) return name == "script" || name == "textarea";
        return true;
    }

    void startedAsHtml(const Tag& tag) {
        // A start tag that ends foreign content closes the svg and math elements down to an
        // HTML one or an integration point.
        if (inForeignElement() && leavesForeignContent(tag.name)) {
            while (inForeignElement() && !isIntegrationPoint(foreign_.back(), tag.name)) foreign_.pop_back();
        }
        const bool wasInSelect = inSelect_;
        if (inSelect_ && closesSelect(tag.name, selectInTable_)) {
            inSelect_ = false;
            // A table that closed a select in a table closes the one open and opens another.
            if (tag.name == "table" || tag.name == "select") return;
        }
        if (wasInSelect && inSelect_) return;
        if (tag.name == "svg" || tag.name == "math") {
            if (!tag.selfClosing) foreign_.push_back({tag.name, tag.name == "svg" ? Namespace::Svg : Namespace::MathMl});
            return;
        }
        if (tag.name == "select" && !wasInSelect) {
            inSelect_ = true;
            selectInTable_ = openTables_ > 0;
        }
        if (tag.name == "table") ++openTables_;
        if (tag.name == "frameset") frameset_ = true;
        if (!foreign_.empty() && !isStandardVoid(tag.name)) foreign_.push_back({tag.name, Namespace::Html});
    }

    void startedAsForeign(const Tag& tag, std::size_t at) {
        if (tag.selfClosing) return;
        const ForeignElement& parent = foreign_.back();
        const bool svg = tag.name == "svg" && parent.space == Namespace::MathMl && parent.name == "annotation-xml";
        ForeignElement element{tag.name, svg ? Namespace::Svg : parent.space};
        element.holdsHtml = element.space == Namespace::MathMl && tag.name == "annotation-xml" && namesHtmlEncoding(text_, at, tag.end);
        foreign_.push_back(std::move(element));
    }

    void ended(const std::string& name) {
        if (name == "select" && inSelect_) {
            inSelect_ = false;
        } else if (name == "table" && openTables_ > 0 && !(inSelect_ && !selectInTable_)) {
            inSelect_ = false;
            --openTables_;
        }
        if (foreign_.empty()) return;
        // "</p>" and "</br>" end foreign content as the start tags that do.
        if (inForeignElement() && (name == "p" || name == "br")) {
            while (inForeignElement()) foreign_.pop_back();
            return;
        }
        for (std::size_t i = foreign_.size(); i > 0; --i) {
            if (foreign_[i - 1].name == name) {
                foreign_.resize(i - 1);
                return;
            }
        }
    }

    std::string_view text_;
    std::size_t maximum_;
    MergedCounts merged_;
    std::vector<Cut> cuts_;
    // The elements open inside the outermost svg or math, that one included.
    std::vector<ForeignElement> foreign_;
    bool inSelect_ = false;
    // The open select started while a table was open.
    bool selectInTable_ = false;
    int openTables_ = 0;
    bool frameset_ = false;
};

// ---- libxml2's reading ----

bool isXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isXmlNameStart(char c) { return isAsciiLetter(c) || c == '_' || c == ':' || c == '.'; }
bool isXmlNameCharacter(char c) { return isXmlNameStart(c) || isAsciiDigit(c) || c == '-'; }
// Where libxml2 reads an XML name (a document type's, a processing instruction's target).
bool startsXmlName(char c) { return isAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80; }
// libxml2 reads at most this many characters of a name at once; the rest of a longer name is
// read as the next name (so as another attribute).
constexpr std::size_t kXmlNameChunk = 100;

// libxml2's reading of a tag's or attribute's name at `i` (one that starts with a name
// character): up to its chunk.
std::size_t afterXmlName(std::string_view text, std::size_t i) {
    const std::size_t end = std::min(text.size(), i + kXmlNameChunk);
    while (i < end && isXmlNameCharacter(text[i])) ++i;
    return i;
}

std::size_t afterXmlBlanks(std::string_view text, std::size_t i) {
    while (i < text.size() && isXmlBlank(text[i])) ++i;
    return i;
}

// A start tag whose name starts at `at`, read as libxml2 reads it: attributes are names (with a
// value after '=', quoted or up to a blank or '>'); what is no name is skipped to a blank or the
// tag's end; the tag ends at '>' or "/>".
Tag readXmlTag(std::string_view text, std::size_t at, std::size_t maximum, MergedCounts& merged) {
    Tag tag;
    std::size_t i = afterXmlName(text, at);
    for (std::size_t c = at; c < i; ++c) tag.name += lowered(text[c]);
    AttributeCount count(maximum, merged.of(tag.name));
    const auto endsTag = [&](std::size_t k) { return text[k] == '>' || (text[k] == '/' && k + 1 < text.size() && text[k + 1] == '>'); };
    i = afterXmlBlanks(text, i);
    while (i < text.size() && !endsTag(i)) {
        if (isXmlNameStart(text[i])) {
            count.started(i);
            i = afterXmlBlanks(text, afterXmlName(text, i));
            if (i < text.size() && text[i] == '=') {
                i = afterXmlBlanks(text, i + 1);
                if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                    const std::size_t close = text.find(text[i], i + 1);
                    i = close == kEnd ? text.size() : close + 1;
                } else {
                    while (i < text.size() && !isXmlBlank(text[i]) && text[i] != '>') ++i;
                }
            }
        } else {
            while (i < text.size() && !isXmlBlank(text[i]) && !endsTag(i)) ++i;
        }
        i = afterXmlBlanks(text, i);
    }
    if (i == text.size()) {
        tag.end = i;
        tag.cut = count.cutBefore(i);
        return tag;
    }
    tag.selfClosing = text[i] == '/';
    tag.end = i + (tag.selfClosing ? 2 : 1);
    tag.cut = count.cutBefore(i);
    return tag;
}

// libxml2 reads script and style elements as raw text to an end tag. An end tag of another
// element that is open ends them too: the pass takes every element whose start tag it saw (and
// the ones the cleaner wraps a fragment in) for open, and leaves reading raw text early rather
// than late.
class XmlReading {
public:
    XmlReading(std::string_view text, std::size_t maximum) : text_(text), maximum_(maximum) {}

    std::vector<Cut> cuts() {
        std::size_t i = 0;
        while ((i = text_.find('<', i)) != kEnd) i = afterMarkup(i);
        return std::move(cuts_);
    }

private:
    std::size_t afterMarkup(std::size_t at) {
        const char next = at + 1 < text_.size() ? text_[at + 1] : '\0';
        if (next == '/') {
            // An end tag reads no attributes: it ends at the first '>'.
            if (at + 2 < text_.size() && isXmlNameStart(text_[at + 2])) return after(text_, at + 2, '>');
            return at + 2;
        }
        if (text_.compare(at, 4, "<!--") == 0) return endOfComment(at + 4);
        if (startsWithIgnoringCase(text_, at, "<!doctype")) return endOfDocumentType(at + 9);
        if (next == '?') {
            // A processing instruction without a target is no markup.
            return at + 2 < text_.size() && startsXmlName(text_[at + 2]) ? after(text_, at + 2, '>') : at + 2;
        }
        if (!isAsciiLetter(next)) return at + 1;
        Tag tag = readXmlTag(text_, at + 1, maximum_, merged_);
        if (tag.cut) cuts_.push_back(*tag.cut);
        if (tag.name == "script" || tag.name == "style") return endOfRawText(tag.end, tag.name);
        seen_.insert(std::move(tag.name));
        return tag.end;
    }

    // The first "-->" or "--!>" after `from` (where "<!--" ended).
    std::size_t endOfComment(std::size_t from) const {
        for (std::size_t dashes = text_.find("--", from); dashes != kEnd; dashes = text_.find("--", dashes + 1)) {
            if (text_.compare(dashes + 2, 1, ">") == 0) return dashes + 3;
            if (text_.compare(dashes + 2, 2, "!>") == 0) return dashes + 4;
        }
        return text_.size();
    }

    // A document type: a name, then the quoted identifiers after PUBLIC or SYSTEM, then
    // anything to the first '>'.
    std::size_t endOfDocumentType(std::size_t i) const {
        i = afterXmlBlanks(text_, i);
        if (i < text_.size() && startsXmlName(text_[i])) {
            while (i < text_.size() && (isXmlNameCharacter(text_[i]) || static_cast<unsigned char>(text_[i]) >= 0x80)) ++i;
        }
        i = afterXmlBlanks(text_, i);
        const bool isPublic = startsWithIgnoringCase(text_, i, "public");
        if (isPublic || startsWithIgnoringCase(text_, i, "system")) {
            i = afterXmlBlanks(text_, i + 6);
            for (int literal = 0; literal < (isPublic ? 2 : 1); ++literal) {
                if (i >= text_.size() || (text_[i] != '"' && text_[i] != '\'')) break;
                const std::size_t close = text_.find(text_[i], i + 1);
                if (close == kEnd) return text_.size();
                i = afterXmlBlanks(text_, close + 1);
            }
        }
        return after(text_, i, '>');
    }

    // Where reading markup goes on after the raw text of `name` starting at `from`: after an end
    // tag of the element itself or of one that may be open. Other end tags are read to their '>'.
    std::size_t endOfRawText(std::size_t from, const std::string& name) const {
        std::size_t i = from;
        while ((i = text_.find("</", i)) != kEnd) {
            if (i + 2 >= text_.size() || !isAsciiLetter(text_[i + 2])) {
                i += 2;
                continue;
            }
            std::string closed;
            for (std::size_t c = i + 2; c < afterXmlName(text_, i + 2); ++c) closed += lowered(text_[c]);
            i = after(text_, i + 2, '>');
            if (closed == name || seen_.contains(closed) || closed == "div" || closed == "body" || closed == "html") return i;
        }
        return text_.size();
    }

    std::string_view text_;
    std::size_t maximum_;
    MergedCounts merged_;
    std::vector<Cut> cuts_;
    std::unordered_set<std::string> seen_;
};

}  // namespace

std::optional<std::string> withAttributesLimited(std::string_view html, HtmlReader reader, std::size_t maximum) {
    const std::vector<Cut> cuts =
        reader == HtmlReader::Standard ? StandardReading(html, maximum).cuts() : XmlReading(html, maximum).cuts();
    if (cuts.empty()) return std::nullopt;
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (const Cut& cut : cuts) {
        out.append(html.substr(copied, cut.from - copied));
        copied = cut.to;
    }
    out.append(html.substr(copied));
    return out;
}

}  // namespace fnd
