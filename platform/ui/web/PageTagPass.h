#pragma once

// A first pass over a page's text before the HTML parser sees it. The parser checks its stack of
// open elements for every tag, so markup nested a hundred thousand deep costs it time in the
// square of that. This pass follows the tags as the parser stacks them, in the cases that
// decide how deep it nests, and leaves out start tags, with their end tags, that would stand
// deeper than a cap.
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Elements without content or end tag (br, img...).
bool isVoidElement(std::string_view name);

// `html` with the start tags (and their end tags) left out that the parser would nest deeper
// than `cap`; none when nothing is left out. Comments and raw text are read as the parser reads
// them in the common cases; text within the cap comes back as it was.
std::optional<std::string> withDeepTagsLeftOut(std::string_view html, int cap);

}  // namespace ui
