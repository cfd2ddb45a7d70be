#include "platform/ui/web/PageBaseAddresses.h"

#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/web/HtmlEscaping.h"

#include <gumbo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ui {

namespace {

struct ParsedPageDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// Whether "<base" stands anywhere in the text, in any letter case: most pages have no base, and
// they are not parsed a second time.
bool mentionsBase(std::string_view html) {
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (fnd::asciiLowercased(html.substr(at + 1, 4)) == "base") return true;
    }
    return false;
}

const GumboAttribute* attributeNamed(const GumboElement& element, const char* name) {
    return gumbo_get_attribute(&element.attributes, name);
}

// The attribute whose address is resolved on an element, if the element has one.
const GumboAttribute* addressAttribute(const GumboElement& element) {
    if (element.tag == GUMBO_TAG_IMG) return attributeNamed(element, "src");
    if (element.tag == GUMBO_TAG_A) return attributeNamed(element, "href");
    return nullptr;
}

bool isFirstBase(const GumboElement& element, const fnd::Url& documentURL) {
    if (element.tag != GUMBO_TAG_BASE) return false;
    const GumboAttribute* href = attributeNamed(element, "href");
    if (!href) return false;
    const std::string address = fnd::trimWhitespaceAndNewlines(href->value);
    // As the page's container takes it: an empty or unresolvable href sets no base.
    return !address.empty() && fnd::Url::resolve(address, documentURL).has_value();
}

// The elements' address attributes that come before the first base, in document order; none
// when no base counts. The walk keeps its own stack, as pages nest deeply.
std::optional<std::vector<const GumboAttribute*>> addressesBeforeFirstBase(const GumboNode* root,
                                                                          const fnd::Url& documentURL) {
    std::vector<const GumboAttribute*> found;
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            if (isFirstBase(node->v.element, documentURL)) return found;
            if (const GumboAttribute* address = addressAttribute(node->v.element)) found.push_back(address);
            children = &node->v.element.children;
        }
        if (!children) continue;
        for (unsigned i = children->length; i > 0; --i) pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
    return std::nullopt;
}

// The reference written in full against the page's own address; none when it is already
// absolute, names a fragment of the page, or does not resolve.
std::optional<std::string> resolvedReference(const char* value, const fnd::Url& documentURL) {
    const std::string reference = fnd::trimWhitespaceAndNewlines(value);
    if (reference.empty() || reference.front() == '#' || fnd::Url::parse(reference)) return std::nullopt;
    const auto resolved = fnd::Url::resolve(reference, documentURL);
    if (!resolved) return std::nullopt;
    return resolved->absoluteString();
}

}  // namespace

std::optional<std::string> withAddressesBeforeBaseResolved(std::string_view html, const fnd::Url& documentURL) {
    if (!mentionsBase(html)) return std::nullopt;
    const std::unique_ptr<GumboOutput, ParsedPageDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    if (!output) return std::nullopt;
    const auto before = addressesBeforeFirstBase(output->document, documentURL);
    if (!before) return std::nullopt;
    // What replaces each written value, by where the value stands in the text (an element the
    // parser made again from the same tag shares its place).
    std::map<std::size_t, std::pair<std::size_t, std::string>> replacements;
    for (const GumboAttribute* attribute : *before) {
        const GumboStringPiece& written = attribute->original_value;
        if (!written.data || written.length == 0 || written.data < html.data() ||
            written.data + written.length > html.data() + html.size())
            continue;
        if (auto resolved = resolvedReference(attribute->value, documentURL)) {
            const auto at = static_cast<std::size_t>(written.data - html.data());
            replacements[at] = {written.length, "\"" + htmlEscaped(*resolved, true) + "\""};
        }
    }
    if (replacements.empty()) return std::nullopt;
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (const auto& [at, replacement] : replacements) {
        if (at < copied) continue;
        out.append(html.substr(copied, at - copied));
        out += replacement.second;
        copied = at + replacement.first;
    }
    out.append(html.substr(copied));
    return out;
}

}  // namespace ui
