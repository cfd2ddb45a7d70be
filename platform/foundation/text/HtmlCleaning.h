#pragma once

#include <string>

namespace fnd {

// A fragment of HTML written by outside users, made safe to show in a page that runs scripts:
// parsed by an HTML parser, it loses script, iframe, object, embed, form, svg, math, style,
// template, noscript, base, meta and link elements (with what they hold), comments, CDATA
// sections and processing instructions, every event attribute ("on..."), and attributes whose
// address uses the "javascript:" or "data:" scheme; a tag keeps its first
// kMaximumAttributesPerTag attributes (HtmlAttributeLimit.h), and tags nested past 200 deep and
// end tags of no element of the fragment (a stray </div>, </body>) go (HtmlNestingLimit.h) while
// the text stays. Everything else (text, formatting,
// links, pictures) stays; the result is the cleaned fragment written out again as UTF-8 HTML.
// Empty when the HTML parser's library cannot be loaded (the reason is logged).
std::string cleanedHtmlFragment(const std::string& html);

}  // namespace fnd
