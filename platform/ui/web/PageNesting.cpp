#include "platform/ui/web/PageNesting.h"

#include "platform/ui/web/HtmlEscaping.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

constexpr std::string_view kVoidElements[] = {"area", "base", "br",   "col",   "embed", "hr",    "img",
                                              "input", "link", "meta", "param", "source", "track", "wbr"};

bool isVoidElement(std::string_view name) {
    return std::find(std::begin(kVoidElements), std::end(kVoidElements), name) != std::end(kVoidElements);
}

std::string tagNameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    std::string name(original.data ? original.data : "", original.data ? original.length : 0);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool isStyleElement(const GumboNode* node) {
    return node && node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_STYLE;
}

const GumboVector* childrenOfNode(const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return &node->v.element.children;
    return nullptr;
}

// How deep the tree nests its elements and how much style sheet text it holds, walked without
// recursing (the tree may be deep).
struct TreeMeasure {
    int depth = 0;
    std::size_t styleBytes = 0;
};

TreeMeasure measureTree(const GumboNode* root) {
    TreeMeasure found;
    std::vector<std::pair<const GumboNode*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        found.depth = std::max(found.depth, depth);
        if (node->type == GUMBO_NODE_TEXT && isStyleElement(node->parent)) found.styleBytes += std::strlen(node->v.text.text);
        const GumboVector* children = childrenOfNode(node);
        if (!children) continue;
        for (unsigned i = 0; i < children->length; ++i) pending.push_back({static_cast<const GumboNode*>(children->data[i]), depth + 1});
    }
    return found;
}

// The text of the tree in document order.
std::string plainTextOf(const GumboNode* root) {
    std::string text;
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text += node->v.text.text;
            continue;
        }
        const GumboVector* children = childrenOfNode(node);
        if (!children) continue;
        for (unsigned i = children->length; i > 0; --i) pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
    return text;
}

// Writes the tree back as HTML without recursing (the tree may be deep), dropping the tags of
// elements below `maximumDepth` and style sheet text past `styleBytes`.
std::string serialize(const GumboNode* root, int maximumDepth, std::size_t styleBytes) {
    struct Step {
        const GumboNode* node;
        int depth;
        bool closing;
    };
    std::string out;
    std::vector<Step> steps{{root, 0, false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const GumboNode* node = step.node;
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            const GumboNode* parent = node->parent;
            const bool raw = parent && parent->type == GUMBO_NODE_ELEMENT &&
                             (parent->v.element.tag == GUMBO_TAG_SCRIPT || parent->v.element.tag == GUMBO_TAG_STYLE);
            if (raw && isStyleElement(parent)) {
                const std::size_t length = std::strlen(node->v.text.text);
                if (length > styleBytes) continue;
                styleBytes -= length;
                out += node->v.text.text;
            } else if (raw) {
                out += node->v.text.text;
            } else {
                appendHtmlEscaped(out, node->v.text.text, false);
            }
            continue;
        }
        if (node->type == GUMBO_NODE_CDATA) {
            appendHtmlEscaped(out, node->v.text.text, false);
            continue;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        const bool isDocument = node->type == GUMBO_NODE_DOCUMENT;
        const bool writesTag = !isDocument && step.depth <= maximumDepth;
        const std::string name = isDocument ? std::string() : tagNameOf(node->v.element);
        if (step.closing) {
            if (writesTag && !isVoidElement(name)) out += "</" + name + ">";
            continue;
        }
        const GumboVector& children = isDocument ? node->v.document.children : node->v.element.children;
        if (writesTag) {
            out += "<" + name;
            const GumboVector& attributes = node->v.element.attributes;
            for (unsigned i = 0; i < attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
                out += ' ';
                out += attribute->name;
                out += "=\"";
                appendHtmlEscaped(out, attribute->value, true);
                out += '"';
            }
            out += ">";
        }
        steps.push_back({node, step.depth, true});
        for (unsigned i = children.length; i > 0; --i) {
            steps.push_back({static_cast<const GumboNode*>(children.data[i - 1]), step.depth + 1, false});
        }
    }
    return out;
}

// ---- A first pass over the text, before the parser sees it ----
// The parser checks its stack of open elements for every tag, so markup nested a hundred
// thousand deep costs it time in the square of that. This pass follows tags as a simple stack
// (an end tag closes the nearest open element of its name, or nothing) and leaves out start
// tags, with their end tags, that would stand deeper than `cap`. It reads comments and raw text
// as the parser does in the common cases; text within the cap comes back as it was.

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

struct OpenTag {
    std::string name;
    bool kept;
};

std::optional<std::string> withDeepTagsLeftOut(std::string_view html, int cap) {
    std::vector<OpenTag> open;
    std::unordered_map<std::string, int> openByName;
    std::string out;
    std::size_t copiedUpTo = 0;
    bool leftOut = false;
    std::size_t i = 0;
    while ((i = html.find('<', i)) != std::string_view::npos) {
        if (html.compare(i, 4, "<!--") == 0) {
            const bool empty = html.compare(i, 5, "<!-->") == 0 || html.compare(i, 6, "<!--->") == 0;
            const std::size_t close = empty ? i : html.find("-->", i + 4);
            i = close == std::string_view::npos ? html.size() : html.find('>', close) + 1;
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
        bool keep = true;
        if (closing) {
            if (openByName[name] > 0) {
                for (;;) {
                    OpenTag top = std::move(open.back());
                    open.pop_back();
                    --openByName[top.name];
                    if (top.name == name) {
                        keep = top.kept;
                        break;
                    }
                }
            }
        } else if (!isVoidElement(name)) {
            // "<div/>" opens a div all the same.
            keep = static_cast<int>(open.size()) < cap;
            open.push_back({name, keep});
            ++openByName[name];
        }
        if (!keep) {
            out.append(html.substr(copiedUpTo, i - copiedUpTo));
            copiedUpTo = tagEnd;
            leftOut = true;
        }
        i = tagEnd;
        if (!closing && isRawTextElement(name)) i = endOfRawText(html, i, name);
        if (!closing && name == "plaintext") break;
    }
    if (!leftOut) return std::nullopt;
    out.append(html.substr(copiedUpTo));
    return out;
}

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

std::string withinMarkupLimits(std::string_view original, const MarkupLimits& limits) {
    // Twice the limit leaves room for the elements the parser adds on its own.
    const std::optional<std::string> shallower = withDeepTagsLeftOut(original, 2 * limits.maximumDepth);
    const std::string_view html = shallower ? std::string_view(*shallower) : original;
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    if (!output) return {};
    const TreeMeasure found = measureTree(output->document);
    if (found.depth <= limits.maximumDepth && found.styleBytes <= limits.maximumStyleBytes) return std::string(html);
    std::string written = serialize(output->document, limits.maximumDepth, limits.maximumStyleBytes);
    // Written back, misnested markup is read as nested as it was written; should a second reading
    // still go deeper than the limit, only the text is kept.
    const std::unique_ptr<GumboOutput, OutputDeleter> again(
        gumbo_parse_with_options(&kGumboDefaultOptions, written.data(), written.size()));
    if (again && measureTree(again->document).depth <= limits.maximumDepth) return written;
    std::string text;
    appendHtmlEscaped(text, plainTextOf(output->document), false);
    return text;
}

}  // namespace ui
