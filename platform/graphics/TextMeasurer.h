#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

#include <limits>
#include <memory>
#include <string_view>

namespace gfx {

struct TextMeasurement {
    Size size;
    int lineCount = 0;
    bool operator==(const TextMeasurement&) const = default;
};

// Lays out text for measuring: the one place labels, buttons and row-height formulas ask how
// big a text is. Implementations are immutable and safe to use from any thread.
//
// Common rules: `maxWidth` <= 0 or infinite means no width limit; `maxLines` 0 means any
// number of lines. A line feed always ends a line. Word wrap (and Clip and the truncating
// modes) breaks at spaces and between CJK characters; a word longer than a line is broken
// between characters. Char wrap breaks between any characters. When there are more lines than
// `maxLines`: word wrap, char wrap and Clip keep the first `maxLines` lines; the truncating
// modes keep `maxLines - 1` of them and make the last line from the rest of the text on one
// line (line feeds read as spaces), shortened with "…" at its head, middle or tail to fit the
// width. The size is the widest line by the sum of the line heights; an empty text is 0 x 0
// with no lines.
class TextMeasurer {
public:
    static constexpr double kUnlimited = std::numeric_limits<double>::infinity();

    virtual ~TextMeasurer() = default;

    virtual TextLayout layout(const AttributedString& text, const Font& defaultFont, double maxWidth,
                              LineBreakMode mode, int maxLines) const = 0;

    TextLayout layout(std::string_view text, const Font& font, double maxWidth,
                      LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const;
    TextMeasurement measure(std::string_view text, const Font& font, double maxWidth = kUnlimited,
                            LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const;
    TextMeasurement measure(const AttributedString& text, const Font& defaultFont, double maxWidth = kUnlimited,
                            LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const;

    // The installed measurer (Pango with the CJK font unless another was installed).
    static std::shared_ptr<const TextMeasurer> current();
    // Installs a measurer for the whole process; null restores the Pango one.
    static void install(std::shared_ptr<const TextMeasurer> measurer);
    // Back to the Pango measurer.
    static void resetForTesting();
};

}  // namespace gfx
