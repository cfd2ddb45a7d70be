#pragma once

// A first pass over a page's text before the HTML parser sees it. The parser checks its stack of
// open elements for every tag, so markup nested a hundred thousand deep costs it time in the
// square of that; and it builds a node for every element and comment, so a page of millions of
// empty ones takes gigabytes. This pass follows the tags as the parser stacks them, in the cases
// that decide how deep it nests and how many elements it makes, and leaves out start tags, with
// their end tags, that would stand deeper than a cap or come past a count of elements.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Elements without content or end tag (br, img...).
bool isVoidElement(std::string_view name);

struct TagCaps {
    // Elements nest at most this deep.
    int depth;
    // Elements and comments the parser makes, at most.
    std::size_t elements;
};

// `html` with the start tags (and their end tags) left out that the parser would nest deeper
// than `caps.depth`, and the start tags and comments past the first `caps.elements` elements
// and comments it would make; none when nothing is left out. Comments and raw text are read as
// the parser reads them in the common cases; text within the caps comes back as it was.
std::optional<std::string> withTagsLeftOut(std::string_view html, const TagCaps& caps);

}  // namespace ui
