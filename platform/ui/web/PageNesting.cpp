#include "platform/ui/web/PageNesting.h"

#include "platform/ui/web/HtmlEscaping.h"
#include "platform/ui/web/PageTagPass.h"
#include "platform/ui/web/PageTextPieces.h"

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

bool isRawTextElement(const GumboNode* node) {
    return node && node->type == GUMBO_NODE_ELEMENT && (node->v.element.tag == GUMBO_TAG_SCRIPT || node->v.element.tag == GUMBO_TAG_STYLE);
}

// Whether the element is laid out inline by default (the master style sheet's elements of
// another display, and those not shown, are not; unknown elements are).
bool isInlineElement(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT) return false;
    switch (node->v.element.tag) {
        case GUMBO_TAG_HTML: case GUMBO_TAG_HEAD: case GUMBO_TAG_BODY: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE:
        case GUMBO_TAG_TITLE: case GUMBO_TAG_META: case GUMBO_TAG_LINK: case GUMBO_TAG_BASE: case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE:
        case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_CENTER: case GUMBO_TAG_DD: case GUMBO_TAG_DETAILS: case GUMBO_TAG_DIR:
        case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_FIGCAPTION:
        case GUMBO_TAG_FIGURE: case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM: case GUMBO_TAG_HEADER: case GUMBO_TAG_HGROUP:
        case GUMBO_TAG_HR: case GUMBO_TAG_MAIN: case GUMBO_TAG_MENU: case GUMBO_TAG_NAV: case GUMBO_TAG_OL: case GUMBO_TAG_P:
        case GUMBO_TAG_PRE: case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY: case GUMBO_TAG_UL: case GUMBO_TAG_H1:
        case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_LI:
        case GUMBO_TAG_IMG: case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_THEAD: case GUMBO_TAG_TBODY:
        case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_COL:
        case GUMBO_TAG_COLGROUP: case GUMBO_TAG_INPUT: case GUMBO_TAG_BUTTON: case GUMBO_TAG_SELECT: case GUMBO_TAG_TEXTAREA:
            return false;
        default:
            return true;
    }
}

// A node's place in the tree: its depth, and how many inline elements it lies in, counted up to
// the nearest element that is not inline.
struct Placement {
    int depth = 0;
    std::size_t inlineDepth = 0;

    Placement childOf(const GumboNode* node) const { return {depth + 1, isInlineElement(node) ? inlineDepth + 1 : 0}; }
};

// What a text node costs of the pieces limit: its pieces, counted once more for each inline
// element it lies in (a script's or style sheet's once).
std::size_t textPieceWeight(const GumboNode* text, const Placement& placement) {
    return isRawTextElement(text->parent) ? 1 : placement.inlineDepth + 1;
}

bool laysOutTextPieces(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE;
}

// How deep the tree nests its elements, how many elements and comments it holds (the layout
// makes one element of each), how many text pieces and how much style sheet text, walked
// without recursing (the tree may be deep).
struct TreeMeasure {
    int depth = 0;
    std::size_t elements = 0;
    std::size_t styleBytes = 0;
    std::size_t textPieces = 0;

    bool within(const MarkupLimits& limits) const {
        return depth <= limits.maximumDepth && elements <= limits.maximumElements && styleBytes <= limits.maximumStyleBytes &&
               textPieces <= limits.maximumTextPieces;
    }
};

TreeMeasure measureTree(const GumboNode* root) {
    TreeMeasure found;
    std::vector<std::pair<const GumboNode*, Placement>> pending{{root, {}}};
    while (!pending.empty()) {
        const auto [node, placement] = pending.back();
        pending.pop_back();
        found.depth = std::max(found.depth, placement.depth);
        if (node->type == GUMBO_NODE_TEXT && isStyleElement(node->parent)) found.styleBytes += std::strlen(node->v.text.text);
        if (laysOutTextPieces(node)) found.textPieces += textPieceCount(node->v.text.text) * textPieceWeight(node, placement);
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE || node->type == GUMBO_NODE_COMMENT)
            ++found.elements;
        const GumboVector* children = childrenOfNode(node);
        if (!children) continue;
        const Placement below = placement.childOf(node);
        for (unsigned i = 0; i < children->length; ++i) pending.push_back({static_cast<const GumboNode*>(children->data[i]), below});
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
        Placement placement;
        bool closing;
        bool wroteTag;
    };
    std::size_t styleBytes = limits.maximumStyleBytes;
    std::size_t elementsLeft = limits.maximumElements;
    std::size_t piecesLeft = limits.maximumTextPieces;
    std::string out;
    std::vector<Step> steps{{root, {}, false, false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const GumboNode* node = step.node;
        if (laysOutTextPieces(node)) {
            const GumboNode* parent = node->parent;
            const bool raw = isRawTextElement(parent);
            const std::string_view text = node->v.text.text;
            const std::size_t weight = textPieceWeight(node, step.placement);
            const std::size_t pieces = textPieceCount(text);
            if (raw && (pieces > piecesLeft || (isStyleElement(parent) && text.size() > styleBytes))) continue;
            // Text past the pieces limit is left out from the piece it reaches on.
            const std::size_t kept = std::min(pieces, piecesLeft / weight);
            piecesLeft -= kept * weight;
            if (raw) {
                if (isStyleElement(parent)) styleBytes -= text.size();
                out += text;
            } else {
                appendHtmlEscaped(out, kept == pieces ? text : text.substr(0, lengthOfFirstTextPieces(text, kept)), false);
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
        const bool writesTag = !isDocument && step.placement.depth <= limits.maximumDepth && elementsLeft > 0;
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
        steps.push_back({node, step.placement, true, writesTag});
        const Placement below = step.placement.childOf(node);
        for (unsigned i = children.length; i > 0; --i) {
            steps.push_back({static_cast<const GumboNode*>(children.data[i - 1]), below, false, false});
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
    std::string plain = plainTextOf(output->document);
    plain.resize(lengthOfFirstTextPieces(plain, limits.maximumTextPieces));
    std::string text;
    appendHtmlEscaped(text, plain, false);
    return text;
}

}  // namespace ui
