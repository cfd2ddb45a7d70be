#pragma once

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace gfx {

// The platform's numbering.
enum class LineBreakMode {
    WordWrap = 0,
    CharWrap = 1,
    Clip = 2,
    TruncateHead = 3,
    TruncateTail = 4,
    TruncateMiddle = 5,
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// One laid-out line.
struct TextLine {
    std::string text;        // what the line shows (with "…" when truncated)
    std::size_t start = 0;   // byte range of the source text it comes from
    std::size_t length = 0;
    double width = 0;        // points
    double top = 0;          // from the layout's top, points
    double height = 0;
    double baseline = 0;     // from the layout's top, points
    bool truncated = false;
};

// What a measurer gives back: the bounding size (width = widest line, height = all lines),
// the number of lines and the lines themselves.
struct TextLayout {
    Size size;
    int lineCount = 0;
    bool truncated = false;  // text was cut by maxLines or a truncation mode
    std::vector<TextLine> lines;
};

}  // namespace gfx
