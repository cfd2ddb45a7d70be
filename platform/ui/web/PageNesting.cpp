#include "platform/ui/web/PageNesting.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace ui {

namespace {

constexpr std::string_view kVoidElements[] = {"area", "base", "br",   "col",   "embed", "hr",    "img",
                                              "input", "link", "meta", "param", "source", "track", "wbr"};

bool isVoidElement(std::string_view name) {
    return std::find(std::begin(kVoidElements), std::end(kVoidElements), name) != std::end(kVoidElements);
}

// An upper bound of the page's nesting: tags opened minus tags closed, void elements aside.
int estimatedDepth(std::string_view html) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = 0; i + 1 < html.size(); ++i) {
        if (html[i] != '<') continue;
        if (html[i + 1] == '/') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(html[i + 1]))) continue;
        std::size_t end = i + 1;
        while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end]))) ++end;
        std::string name(html.substr(i + 1, end - i - 1));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (isVoidElement(name)) continue;
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
}

std::string tagNameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    std::string name(original.data ? original.data : "", original.data ? original.length : 0);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Writes the tree back as HTML without recursing (the tree may be deep), dropping the tags of
// elements below `maximumDepth`.
std::string serialize(const GumboNode* root, int maximumDepth) {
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
            if (raw) {
                out += node->v.text.text;
            } else {
                appendEscaped(out, node->v.text.text, false);
            }
            continue;
        }
        if (node->type == GUMBO_NODE_CDATA) {
            appendEscaped(out, node->v.text.text, false);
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
                appendEscaped(out, attribute->value, true);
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

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

std::string withNestingLimited(std::string_view html, int maximumDepth) {
    if (estimatedDepth(html) <= maximumDepth) return std::string(html);
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    if (!output) return {};
    return serialize(output->document, maximumDepth);
}

}  // namespace ui
