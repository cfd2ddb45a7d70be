#pragma once

// Limits on a page's markup, measured on the tree the HTML parser builds (the tree litehtml
// lays out and draws recursively), so malformed markup cannot hide its real depth or size.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct GumboInternalOutput;

namespace ui {

struct MarkupLimits {
    // Elements nest at most this deep (the document's html element is depth 1).
    int maximumDepth = 512;
    // The text of the <style> elements together; style sheets past it are left out.
    std::size_t maximumStyleBytes = 1u << 20;
    // Elements and comments together (the parser's own html, head and body included): litehtml
    // takes over a kilobyte for each.
    std::size_t maximumElements = 100000;
    // The pieces litehtml lays text out in (PageTextPieces.h: an element of about 300 bytes for
    // each word, blank and CJK character), each counted once more for every inline element it
    // lies in (litehtml's layout walks them for each piece). The text past it is left out.
    std::size_t maximumTextPieces = 300000;
    // Parse errors the parser records: it copies its stack of open elements into each, so a
    // megabyte of stray end tags deep in a page took a gigabyte.
    std::size_t maximumParseErrors = 1000;
};

// `html` within `limits`: elements below the maximum depth, and those past the maximum number (in
// document order), are left out and their text joins the nearest kept element; style sheets
// past the byte limit lose their text; the text past the pieces limit is left out (that of a
// script or style sheet whole); comments go where anything is left out. Markup the parser
// records more than the maximum of errors for is written back as the parser read it (which it
// reads again with few errors), and its comments go. A tag keeps its
// first fnd::kMaximumAttributesPerTag attributes (HtmlAttributeLimit.h). Markup within the
// limits comes back as it was.
// `readTree`, when given, is handed the parser's tree of the text that comes back when that text
// is the one measured (the markup within the limits), so that a caller reads the page without
// parsing it again; it is not called when the markup was cut.
using ParsedMarkupReader = std::function<void(const GumboInternalOutput& tree)>;
std::string withinMarkupLimits(std::string_view html, const MarkupLimits& limits, const ParsedMarkupReader& readTree = {});

}  // namespace ui
