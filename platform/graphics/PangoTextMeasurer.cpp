/*
 * Lays out text by passing the arguments on to text::layOut and returning only the layout part of
 * its result.
 */
#include "platform/graphics/PangoTextMeasurer.h"

#include "platform/graphics/internal/PangoText.h"

namespace gfx {

TextLayout PangoTextMeasurer::layout(const AttributedString& text, const Font& defaultFont, double maxWidth,
                                     LineBreakMode mode, int maxLines) const {
    return text::layOut(text, defaultFont, maxWidth, mode, maxLines, false).layout;
}

}  // namespace gfx
