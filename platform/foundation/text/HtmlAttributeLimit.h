#pragma once

// A first pass over HTML before a parser reads it. HTML parsers look for each attribute's name
// among the attributes of its tag read so far, so one tag with tens of thousands of attributes
// costs them time in the square of that (seconds for a few hundred kilobytes). The pass reads
// the tags where the parser after it finds them and keeps the first attributes of each.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// The parser that reads the text after the pass. They read a tag alike, but find tags, comments,
// declarations and raw text (script, style...) in places apart.
enum class HtmlReader {
    // A parser that follows the HTML standard (the one pages are read with).
    Standard,
    // libxml2's HTML parser (the one users' HTML is cleaned with).
    Libxml2,
};

// Attributes one tag keeps.
constexpr std::size_t kMaximumAttributesPerTag = 256;

// `html` with the attributes of each tag past the first `maximum` left out, its tags found as
// `reader` finds them: such a tag keeps its name, its first attributes and its end ("/>" or
// ">"), and the text around it stays as it was. None when no tag has more. Where how the parser
// reads a place hangs on much of its tree (raw text inside svg or a select, an end tag inside a
// script), the pass follows its common cases and otherwise reads the place as markup: raw text
// there may then lose what looks like a tag's attributes.
std::optional<std::string> withAttributesLimited(std::string_view html, HtmlReader reader,
                                                 std::size_t maximum = kMaximumAttributesPerTag);

}  // namespace fnd
