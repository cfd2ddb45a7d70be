/*
 * Replaces HTML's special characters with entities byte by byte; UTF-8 text passes through whole,
 * since the bytes of its multibyte characters never equal these ASCII ones.
 */
#include "platform/ui/web/HtmlEscaping.h"

namespace ui {

void appendHtmlEscaped(std::string& out, std::string_view text, bool inAttribute) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += inAttribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
}

std::string htmlEscaped(std::string_view text, bool inAttribute) {
    std::string out;
    out.reserve(text.size());
    appendHtmlEscaped(out, text, inAttribute);
    return out;
}

}  // namespace ui
