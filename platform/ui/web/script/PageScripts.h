#pragma once

// The scripts a page holds, read from its HTML in document order (litehtml keeps neither the
// text nor the attributes of <script> elements).
#include <string>
#include <string_view>
#include <vector>

struct GumboInternalOutput;

namespace ui::script {

struct PageScript {
    // The "src" attribute as written ("" for an inline script).
    std::string source;
    // The inline text ("" when the script has a source).
    std::string text;
    // The href of the page's first <base> when it comes before the script ("" otherwise): the
    // source resolves against the base in force where the script stands.
    std::string base;
};

// Every <script> whose type is empty or a JavaScript type, in document order.
std::vector<PageScript> scriptsOfPage(std::string_view html);
// The same, read from the HTML parser's tree of the page.
std::vector<PageScript> scriptsOfTree(const GumboInternalOutput& tree);

}  // namespace ui::script
