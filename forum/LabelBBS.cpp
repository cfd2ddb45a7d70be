/*
 * Colours a keyword inside a label's text by turning a byte-based string match into a UTF-16
 * range, and supplies the colour for board names.
 */
#include "forum/LabelBBS.h"

#include "core/ColorExtensions.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/controls/Label.h"

void colorKeyWordBySourceStr(ui::Label& label, const std::string& source, const std::string& keyword,
                             const std::optional<gfx::Color>& color) {
    if (source.empty()) return;
    const auto at = keyword.empty() ? std::string::npos : source.find(keyword);
    if (!color || at == std::string::npos) {
        label.setText(source);
        return;
    }
    gfx::AttributedString text(source);
    // find() counts UTF-8 bytes while the attributed range counts UTF-16 units. For "论坛abc" and
    // "abc" the match is at byte 6, but the range is start 2, length 3.
    const auto start = gfx::AttributedString::utf16Length(std::string_view(source).substr(0, at));
    text.setColor({start, gfx::AttributedString::utf16Length(keyword)}, *color);
    label.setAttributedText(std::move(text));
}

gfx::Color bbsBoardNameColor() { return colorWithHexColorString("67B2FA"); }
