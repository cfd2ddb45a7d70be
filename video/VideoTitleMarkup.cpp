/*
 * Strips highlighting markup from titles by plain text search, without parsing it.
 */
#include "video/VideoTitleMarkup.h"

#include "platform/foundation/text/StringFunctions.h"

std::string removeStrongMarkup(std::string_view title) {
    return fnd::replaceAll(fnd::replaceAll(title, "<strong>", ""), "</strong>", "");
}

std::string cleanVideoTitleMarkup(std::string_view title) {
    std::string text = removeStrongMarkup(title);
    const auto open = text.find("<span");
    if (open == std::string::npos) return text;
    // The style's closing semicolon, quote and bracket are preferred as the end; adding 3 includes
    // them in the erased range.
    auto end = text.find(";\">", open);
    if (end != std::string::npos) {
        end += 3;
    } else {
        end = text.find('>', open);
        end = end == std::string::npos ? text.size() : end + 1;
    }
    text.erase(open, end - open);
    return fnd::replaceAll(text, "</span>", "");
}
