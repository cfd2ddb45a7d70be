#pragma once

// Limits on a page's markup, measured on the tree the HTML parser builds (the tree litehtml
// lays out and draws recursively), so malformed markup cannot hide its real depth.
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

struct MarkupLimits {
    // Elements nest at most this deep (the document's html element is depth 1).
    int maximumDepth = 512;
    // The text of the <style> elements together; style sheets past it are left out.
    std::size_t maximumStyleBytes = 1u << 20;
};

// `html` within `limits`: elements below the maximum depth are left out and their text joins the
// deepest kept element; style sheets past the byte limit lose their text. Markup within the
// limits comes back as it was.
std::string withinMarkupLimits(std::string_view html, const MarkupLimits& limits);

}  // namespace ui
