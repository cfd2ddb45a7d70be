#pragma once

#include "platform/graphics/TextMeasurer.h"

namespace gfx {

// A measurer with fixed metrics, for tests that assert layout numbers: every CJK character
// (Han, kana, hangul, CJK and full-width punctuation and forms) is 1 em wide, every other
// character (the ellipsis "…" included) 0.5 em, and lines are 1.2 em high, where 1 em is the
// font's point size. Spaces where a line breaks are not counted in its width. Within an
// attributed text each character uses its run's font size and a line is as high as its
// largest font (an empty line: the default font's). A line's baseline is 1 em of its height
// below its top. A shortened line shows its kept characters and "…".
class FixedTextMeasurer final : public TextMeasurer {
public:
    static constexpr double kLatinEm = 0.5;
    static constexpr double kCjkEm = 1.0;
    static constexpr double kLineEm = 1.2;

    using TextMeasurer::layout;
    TextLayout layout(const AttributedString& text, const Font& defaultFont, double maxWidth, LineBreakMode mode,
                      int maxLines) const override;

    // True for the characters measured as 1 em.
    static bool isWide(char32_t c);
};

}  // namespace gfx
