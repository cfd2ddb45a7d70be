// Markup comes from servers and other users (posts, comments, text live).
#include "platform/ui/markup/MarkupText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Runs the input as one markup text through the parser, the plain-text reading and the font size,
// colour and entity readers, and traps if a parsed piece carries a size out of range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const auto text = ui::MarkupText::parse(markup);
    (void)text.plainText();
    for (const auto& piece : text.pieces()) {
        // The test is negated as a whole so that a NaN size, which fails both comparisons, traps
        // too.
        if (piece.style.size && !(*piece.style.size > 0 && *piece.style.size <= ui::MarkupText::kMaximumFontSize)) {
            __builtin_trap();
        }
    }
    (void)ui::MarkupText::parseFontSize(markup);
    (void)ui::MarkupText::parseColor(markup);
    (void)ui::MarkupText::decodeEntities(markup);
    return 0;
}
