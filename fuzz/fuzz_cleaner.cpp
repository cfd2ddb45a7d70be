// A forum post is any user's HTML, cleaned and then laid into a page that runs the app's own
// scripts before and after it. Whatever the post holds, the page the browser's parser reads must
// have exactly those scripts, each with its own text: a post that hid one (a "<plaintext>" turning
// the rest of the page into text) or added one would break the page or run a stranger's code.
// Nor may any of its elements have more attributes than the cleaner lets a tag keep: one that
// did was read by the cleaner's parser where the pass before it saw no tag.
#include "platform/foundation/text/HtmlAttributeLimit.h"
#include "platform/foundation/text/HtmlCleaning.h"

#include <gumbo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kOwnScriptBefore = "var qvBefore = 1;";
constexpr std::string_view kOwnScriptAfter = "var qvAfter = 2;";

std::string headPage(const std::string& cleanedPost) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><script type=\"text/javascript\">" +
           std::string(kOwnScriptBefore) + "</script></head><body><style>*{color:#000}</style>" + cleanedPost +
           "<script type=\"text/javascript\">" + std::string(kOwnScriptAfter) + "</script></body></html>";
}

std::string textOf(const GumboNode& node) {
    std::string text;
    if (node.type != GUMBO_NODE_ELEMENT) return text;
    const GumboVector& children = node.v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) text += child->v.text.text;
    }
    return text;
}

// Every script element of the document, in document order, whatever its namespace; and the most
// attributes an element has.
void collectScripts(const GumboNode& node, std::vector<std::string>& scripts, unsigned& mostAttributes) {
    if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_DOCUMENT && node.type != GUMBO_NODE_TEMPLATE) return;
    const GumboVector& children =
        node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
    if (node.type != GUMBO_NODE_DOCUMENT) {
        if (node.v.element.tag == GUMBO_TAG_SCRIPT) scripts.push_back(textOf(node));
        if (node.v.element.attributes.length > mostAttributes) mostAttributes = node.v.element.attributes.length;
    }
    for (unsigned i = 0; i < children.length; ++i) {
        collectScripts(*static_cast<const GumboNode*>(children.data[i]), scripts, mostAttributes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string post(reinterpret_cast<const char*>(data), size);
    const std::string page = headPage(fnd::cleanedHtmlFragment(post));
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> parsed(
        gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size()),
        [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); });
    std::vector<std::string> scripts;
    unsigned mostAttributes = 0;
    collectScripts(*parsed->document, scripts, mostAttributes);
    const std::vector<std::string> own{std::string(kOwnScriptBefore), std::string(kOwnScriptAfter)};
    if (scripts != own) std::abort();
    if (mostAttributes > fnd::kMaximumAttributesPerTag) std::abort();
    return 0;
}
