#pragma once

#include <string>
#include <string_view>

namespace ui {

// Writes `text` so that it reads back as the same characters in HTML: &, < and > always, and the
// double quote too inside a double-quoted attribute value.
void appendHtmlEscaped(std::string& out, std::string_view text, bool inAttribute);
std::string htmlEscaped(std::string_view text, bool inAttribute);

}  // namespace ui
