/*
 * Walks gumbo's parse tree of a page and collects its JavaScript in document order, each entry
 * taking the base address seen up to that point and either a source or the inline text.
 */
#include "platform/ui/web/script/PageScripts.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace ui::script {

namespace {

std::string attributeOf(const GumboElement& element, const char* name) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? std::string(attribute->value) : std::string();
}

// Matches by substring, so "text/javascript; charset=utf-8" passes while "module" and
// "application/json" do not. A missing type arrives here as an empty string and passes too.
bool isJavaScriptType(std::string type) {
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type.empty() || type.find("javascript") != std::string::npos || type.find("ecmascript") != std::string::npos;
}

std::string textOf(const GumboElement& element) {
    std::string text;
    for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_CDATA || child->type == GUMBO_NODE_WHITESPACE)
            text += child->v.text.text;
    }
    return text;
}

}  // namespace

std::vector<PageScript> scriptsOfPage(std::string_view html) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    auto scripts = scriptsOfTree(*output);
    // The scripts hold copies of their strings, so the tree can go before they are returned.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return scripts;
}

std::vector<PageScript> scriptsOfTree(const GumboOutput& tree) {
    std::vector<PageScript> scripts;
    // Depth first in document order, with a stack of its own: pages may nest very deep.
    std::vector<const GumboNode*> pending{tree.root};
    // Unset until a base element with an href is met; an empty href sets it too, so a later one
    // cannot replace it.
    std::optional<std::string> base;
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT) continue;
        const GumboElement& element = node->v.element;
        if (element.tag == GUMBO_TAG_BASE && !base && gumbo_get_attribute(&element.attributes, "href"))
            base = attributeOf(element, "href");
        if (element.tag == GUMBO_TAG_SCRIPT) {
            if (isJavaScriptType(attributeOf(element, "type"))) {
                PageScript script{attributeOf(element, "src"), {}, base.value_or("")};
                if (script.source.empty()) script.text = textOf(element);
                scripts.push_back(std::move(script));
            }
            continue;
        }
        // Pushed last to first because the stack pops from its end: children A, B, C come off as
        // A, B, C, with everything under A before B.
        for (unsigned i = element.children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(element.children.data[i - 1]));
    }
    return scripts;
}

}  // namespace ui::script
