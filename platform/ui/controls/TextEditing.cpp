/*
 * Converts between UTF-16 positions and the UTF-8 bytes the strings hold, so that callers never
 * cut a string by a raw position.
 */
#include "platform/ui/controls/TextEditing.h"

#include "platform/foundation/text/Unicode.h"

#include <algorithm>

namespace ui {

std::size_t utf16Length(std::string_view text) { return gfx::AttributedString::utf16Length(text); }

std::optional<std::string> replacingUtf16Range(std::string_view text, gfx::TextRange range,
                                               std::string_view replacement) {
    const std::size_t length = utf16Length(text);
    // Testing the location first keeps the subtraction from wrapping, and subtracting avoids an
    // overflowing sum. With length 5, {5, 0} passes and {4, 2} fails.
    if (range.location > length || range.length > length - range.location) return std::nullopt;
    const std::size_t from = gfx::AttributedString::byteOffsetOfUtf16(text, range.location);
    const std::size_t to = gfx::AttributedString::byteOffsetOfUtf16(text, range.location + range.length);
    std::string result(text.substr(0, from));
    result.append(replacement);
    result.append(text.substr(to));
    return result;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        // At least one byte is taken so the loop always advances; the next line stops a truncated
        // sequence at the end of the text.
        const std::size_t lead = std::max<std::size_t>(1, fnd::utf8SequenceLength(static_cast<unsigned char>(text[i])));
        const std::size_t n = std::min(lead, text.size() - i);
        result.emplace_back(text.substr(i, n));
        i += n;
    }
    return result;
}

gfx::TextRange lastCharacterRange(std::string_view text) {
    const auto parts = characters(text);
    if (parts.empty()) return {0, 0};
    const std::size_t last = utf16Length(parts.back());
    // For "a😀" the length is 3 and the last character takes 2, giving {1, 2}.
    return {utf16Length(text) - last, last};
}

std::string bullets(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < characters(text).size(); ++i) result += "\xE2\x80\xA2";
    return result;
}

}  // namespace ui
