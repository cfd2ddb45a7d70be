#pragma once

// A first pass over HTML before libxml2's HTML parser reads it. That parser stops at 256 open
// elements and drops the rest of the text: a user's post nested 400 deep kept 3 KB of its
// 100 KB. The pass follows the elements libxml2 keeps open (the end tags it honours, the start
// tags that close the element open last) and leaves out the start tags, with their end tags,
// that would stand deeper than a cap, and the end tags that would close the elements the text is
// put in; the text stays where it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// `html`, read inside the elements `openAround` (outermost first), without the start tags (and
// their end tags) that libxml2 would open deeper than `maximumDepth` (`openAround` counted), and
// without the end tags that would close one of `openAround` (libxml2 would put the text after
// outside them); none when nothing is left out. With no room left, every tag but those of
// elements without content goes.
std::optional<std::string> withNestingLimited(std::string_view html, int maximumDepth,
                                              const std::vector<std::string>& openAround = {});

}  // namespace fnd
