#pragma once

#include "platform/graphics/TextMeasurer.h"

namespace gfx {

// Measures with Pango and the CJK drawing family, exactly as DrawingContext draws text: line
// heights are the fonts' ascent plus descent, glyph positions are unhinted so sizes do not
// depend on the bitmap scale. A line shortened by a truncating mode reports the source text it
// stands for (the "…" is only drawn).
class PangoTextMeasurer final : public TextMeasurer {
public:
    using TextMeasurer::layout;
    TextLayout layout(const AttributedString& text, const Font& defaultFont, double maxWidth, LineBreakMode mode,
                      int maxLines) const override;
};

}  // namespace gfx
