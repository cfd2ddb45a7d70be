#include "platform/ui/web/PageNesting.h"

#include "platform/ui/web/HtmlEscaping.h"
#include "platform/ui/web/PageTagPass.h"

#include "platform/foundation/text/HtmlAttributeLimit.h"

#include <gumbo.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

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

// How deep the tree nests its elements, how many elements and comments it holds (the layout
// makes one element of each) and how much style sheet text, walked without recursing (the tree
// may be deep).
struct TreeMeasure {
    int depth = 0;
    std::size_t elements = 0;
    std::size_t styleBytes = 0;

    bool within(const MarkupLimits& limits) const {
        return depth <= limits.maximumDepth && elements <= limits.maximumElements && styleBytes <= limits.maximumStyleBytes;
    }
};

TreeMeasure measureTree(const GumboNode* root) {
    TreeMeasure found;
    std::vector<std::pair<const GumboNode*, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        found.depth = std::max(found.depth, depth);
        if (node->type == GUMBO_NODE_TEXT && isStyleElement(node->parent)) found.styleBytes += std::strlen(node->v.text.text);
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE || node->type == GUMBO_NODE_COMMENT)
            ++found.elements;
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
// elements below the maximum depth and past the first maximum number of elements (in document
// order), the style sheet text past its limit, and comments.
std::string serialize(const GumboNode* root, const MarkupLimits& limits) {
    struct Step {
        const GumboNode* node;
        int depth;
        bool closing;
        bool wroteTag;
    };
    std::size_t styleBytes = limits.maximumStyleBytes;
    std::size_t elementsLeft = limits.maximumElements;
    std::string out;
    std::vector<Step> steps{{root, 0, false, false}};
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
        const std::string name = isDocument ? std::string() : tagNameOf(node->v.element);
        if (step.closing) {
            if (step.wroteTag && !isVoidElement(name)) out += "</" + name + ">";
            continue;
        }
        const bool writesTag = !isDocument && step.depth <= limits.maximumDepth && elementsLeft > 0;
        if (writesTag) --elementsLeft;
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
        steps.push_back({node, step.depth, true, writesTag});
        for (unsigned i = children.length; i > 0; --i) {
            steps.push_back({static_cast<const GumboNode*>(children.data[i - 1]), step.depth + 1, false, false});
        }
    }
    return out;
}

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};
using ParsedMarkup = std::unique_ptr<GumboOutput, OutputDeleter>;

// The parser's tree of `html`, with one error more than the limit recorded at most (so that
// going past it shows).
ParsedMarkup parsed(std::string_view html, const MarkupLimits& limits) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = static_cast<int>(std::min<std::size_t>(limits.maximumParseErrors + 1, INT_MAX));
    return ParsedMarkup(gumbo_parse_with_options(&options, html.data(), html.size()));
}

bool withinErrorLimit(const GumboOutput& output, const MarkupLimits& limits) {
    return output.errors.length <= limits.maximumParseErrors;
}

}  // namespace

std::string withinMarkupLimits(std::string_view original, const MarkupLimits& limits, const ParsedMarkupReader& readTree) {
    // The parser looks for each attribute among those of its tag read before: a tag keeps its first ones.
    const std::optional<std::string> fewerAttributes = fnd::withAttributesLimited(original, fnd::HtmlReader::Standard);
    const std::string_view source = fewerAttributes ? std::string_view(*fewerAttributes) : original;
    // Twice the limits leave room for the elements the parser adds on its own.
    const std::optional<std::string> fewerTags =
        withTagsLeftOut(source, {2 * limits.maximumDepth, 2 * limits.maximumElements});
    const std::string_view html = fewerTags ? std::string_view(*fewerTags) : source;
    // litehtml parses what comes back again without a limit of errors: it gets markup this
    // reading found within the limit.
    const ParsedMarkup output = parsed(html, limits);
    if (!output) return {};
    if (withinErrorLimit(*output, limits) && measureTree(output->document).within(limits)) {
        if (readTree) readTree(*output);
        return std::string(html);
    }
    std::string written = serialize(output->document, limits);
    // Written back, misnested markup is read as nested as it was written; should a second reading
    // still go past the limits, only the text is kept.
    const ParsedMarkup again = parsed(written, limits);
    if (again && withinErrorLimit(*again, limits) && measureTree(again->document).within(limits)) return written;
    std::string text;
    appendHtmlEscaped(text, plainTextOf(output->document), false);
    return text;
}

}  // namespace ui
