/*
 * Finds the address of the video a page plays by parsing its HTML into a libxml2 tree and
 * searching that tree by element name. The address found is made absolute against the page's own,
 * and every failure along the way ends in an empty result.
 */
#include "platform/ui/web/PageVideo.h"

#include "platform/foundation/net/Url.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>

namespace ui {

namespace {

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// The first element of that name, in document order.
xmlNode* firstElement(xmlNode* node, const char* name) {
    // Children are searched before the next sibling, which gives document order; a null node, as
    // for an element without children, ends the recursion.
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0) return node;
        if (auto* found = firstElement(node->children, name)) return found;
    }
    return nullptr;
}

std::string attribute(xmlNode* element, const char* name) {
    // Accepting null lets callers pass the result of firstElement unchecked.
    if (!element) return {};
    // xmlGetProp returns a copy the caller owns, so it is freed once its text is in the string.
    xmlChar* value = xmlGetProp(element, BAD_CAST name);
    if (!value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

std::string resolvedAgainst(const std::string& reference, const std::string& pageURL) {
    if (reference.empty()) return {};
    if (const auto base = fnd::Url::parse(pageURL)) {
        if (const auto url = fnd::Url::resolve(reference, *base)) return url->absoluteString();
    }
    // When either address does not parse, the reference is returned as written.
    return reference;
}

}  // namespace

PageVideo firstVideoOfPage(const std::string& html, const std::string& pageURL) {
    if (html.empty()) return {};
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), pageURL.c_str(), "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!document) return {};
    xmlNode* root = xmlDocGetRootElement(document.get());
    xmlNode* video = firstElement(root, "video");
    if (!video) return {};
    const auto own = attribute(video, "src");
    // An empty src counts as none and falls through to the source element.
    if (!own.empty()) return {resolvedAgainst(own, pageURL), true};
    return {resolvedAgainst(attribute(firstElement(root, "source"), "src"), pageURL), false};
}

}  // namespace ui
