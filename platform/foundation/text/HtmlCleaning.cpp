#include "platform/foundation/text/HtmlCleaning.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/text/HtmlAttributeLimit.h"
#include "platform/foundation/text/HtmlNestingLimit.h"
#include "platform/foundation/text/XmlLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fnd {

namespace {

// Besides what runs or loads on its own, elements whose content the page's HTML parser reads
// differently from this one (foreign content, raw and escapable raw text, templates: a
// "<plaintext>" makes the rest of the page, its own scripts included, plain text there) and those
// that change how the whole page resolves or loads (base, meta, link).
constexpr std::array<std::string_view, 19> kDroppedElements = {
    "script", "iframe", "object", "embed",     "form", "svg",     "math",     "style", "template", "noscript",
    "base",   "meta",   "link",   "plaintext", "xmp",  "noembed", "noframes", "title", "textarea"};

// Comments, CDATA sections and processing instructions: another parser may end them elsewhere
// ("<!-->" closes a comment at once for one and not for the other), turning their text into markup.
bool isDroppedNode(const xmlNode* node) {
    return node->type == XML_COMMENT_NODE || node->type == XML_CDATA_SECTION_NODE || node->type == XML_PI_NODE;
}
// The fragment goes into this wrapper, so the parser adds no paragraph around loose text.
constexpr std::string_view kWrapperId = "qv-fragment";

std::string lowered(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Control characters and blanks inside a scheme are skipped by browsers too.
        if (static_cast<unsigned char>(c) <= ' ') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

bool unsafeAttribute(const xmlAttr* attribute) {
    const std::string name = lowered(reinterpret_cast<const char*>(attribute->name));
    if (name.rfind("on", 0) == 0) return true;
    xmlChar* raw = xml().xmlNodeListGetString(attribute->doc, attribute->children, 1);
    const std::string value = raw ? lowered(reinterpret_cast<const char*>(raw)) : std::string();
    xml().free(raw);
    return value.rfind("javascript:", 0) == 0 || value.rfind("data:", 0) == 0;
}

void clean(xmlNode* node) {
    for (xmlNode* child = node->children; child;) {
        xmlNode* next = child->next;
        if (isDroppedNode(child)) {
            xml().xmlUnlinkNode(child);
            xml().xmlFreeNode(child);
            child = next;
            continue;
        }
        if (child->type == XML_ELEMENT_NODE) {
            const std::string name = lowered(reinterpret_cast<const char*>(child->name));
            if (std::find(kDroppedElements.begin(), kDroppedElements.end(), name) != kDroppedElements.end()) {
                // "embed" holds nothing in HTML: what the parser put inside it follows it.
                if (name == "embed") {
                    while (xmlNode* inside = child->last) {
                        xml().xmlUnlinkNode(inside);
                        xml().xmlAddNextSibling(child, inside);
                    }
                    next = child->next;
                }
                xml().xmlUnlinkNode(child);
                xml().xmlFreeNode(child);
                child = next;
                continue;
            }
            std::vector<xmlAttr*> unsafe;
            for (xmlAttr* attribute = child->properties; attribute; attribute = attribute->next)
                if (unsafeAttribute(attribute)) unsafe.push_back(attribute);
            for (xmlAttr* attribute : unsafe) xml().xmlRemoveProp(attribute);
            clean(child);
        }
        child = next;
    }
}

xmlNode* findWrapper(xmlNode* node) {
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            xmlChar* id = xml().xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
            const bool found = id && kWrapperId == reinterpret_cast<const char*>(id);
            xml().free(id);
            if (found) return node;
            if (xmlNode* inside = findWrapper(node->children)) return inside;
        }
    }
    return nullptr;
}

struct DocFree {
    void operator()(xmlDoc* doc) const { xml().xmlFreeDoc(doc); }
};
using ParsedDocument = std::unique_ptr<xmlDoc, DocFree>;

// libxml2 opens at most this many elements and drops the text after; the wrapper (html, body
// and its div) takes three.
constexpr int kParserDepth = 256;
constexpr int kWrapperDepth = 3;
// Posts nest at most this deep (below the wrapper), well within the parser's depth: the pass
// that keeps them there follows the parser's common cases.
constexpr int kMaximumFragmentDepth = 200;

ParsedDocument parsedFragment(std::string_view fragment) {
    // Appended piece by piece: GCC 12 takes the chain of temporaries for a write out of bounds.
    std::string wrapped = "<html><head><meta charset=\"utf-8\"></head><body><div id=\"";
    wrapped.append(kWrapperId).append("\">").append(fragment).append("</div></body></html>");
    return ParsedDocument(
        xml().htmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED));
}

// How deep the document's elements nest (its root at 1), walked without recursing.
int depthOf(xmlDoc* doc) {
    int deepest = 0;
    std::vector<std::pair<xmlNode*, int>> pending{{xml().xmlDocGetRootElement(doc), 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (xmlNode* at = node; at; at = at->next) {
            if (at->type != XML_ELEMENT_NODE) continue;
            deepest = std::max(deepest, depth);
            if (at->children) pending.push_back({at->children, depth + 1});
        }
    }
    return deepest;
}

// The fragment parsed within the parser's depth: nested past the fragment's limit, it loses
// the tags too deep; should the parser still reach its own limit (markup the pass does not
// follow), the fragment keeps its text and the tags of empty elements only.
ParsedDocument parsedWithinDepth(std::string_view fragment) {
    const std::vector<std::string> wrapper{"html", "body", "div"};
    const std::optional<std::string> shallower = withNestingLimited(fragment, kWrapperDepth + kMaximumFragmentDepth, wrapper);
    ParsedDocument doc = parsedFragment(shallower ? std::string_view(*shallower) : fragment);
    if (!doc || depthOf(doc.get()) < kParserDepth) return doc;
    const std::optional<std::string> flat = withNestingLimited(fragment, 0, wrapper);
    return parsedFragment(flat ? std::string_view(*flat) : fragment);
}

}  // namespace

std::string cleanedHtmlFragment(const std::string& html) {
    std::string reason;
    if (!loadXmlLibrary(reason)) {
        // Without its parser nothing of the fragment can be shown safely.
        log("HTML cleaning: " + reason);
        return {};
    }
    // The parser looks for each attribute among those of its tag read before: a tag keeps its
    // first ones only.
    const std::optional<std::string> limited = withAttributesLimited(html, HtmlReader::Libxml2);
    const ParsedDocument doc = parsedWithinDepth(limited ? std::string_view(*limited) : std::string_view(html));
    if (!doc) return {};
    xmlNode* wrapper = findWrapper(xml().xmlDocGetRootElement(doc.get()));
    if (!wrapper) return {};
    clean(wrapper);
    xmlBuffer* buffer = xml().xmlBufferCreate();
    xmlOutputBuffer* output = xml().xmlOutputBufferCreateBuffer(buffer, xml().xmlFindCharEncodingHandler("UTF-8"));
    for (xmlNode* child = wrapper->children; child; child = child->next)
        xml().htmlNodeDumpFormatOutput(output, doc.get(), child, "UTF-8", 0);
    xml().xmlOutputBufferClose(output);
    std::string out(reinterpret_cast<const char*>(xml().xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xml().xmlBufferLength(buffer)));
    xml().xmlBufferFree(buffer);
    return out;
}

}  // namespace fnd
