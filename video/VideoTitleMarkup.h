#pragma once

#include <string>
#include <string_view>

// Removes every "<strong>" and "</strong>".
std::string removeStrongMarkup(std::string_view title);
// The strong markup removed, then the first "<span ...;\">" opening tag (or, without that
// ending, the text from "<span" up to its first ">", or to the end) and every "</span>".
std::string cleanVideoTitleMarkup(std::string_view title);
