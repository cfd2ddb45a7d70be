#pragma once

// Pango layout shared by PangoTextMeasurer and DrawingContext, so that text is drawn exactly
// as it was measured. Included by graphics .cpp files only.

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"

#include <pango/pangocairo.h>

#include <memory>
#include <vector>

namespace gfx::text {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct DescriptionFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionFree>;

// The font description of a Font: the drawing family, weight, slant and absolute size.
DescriptionPtr describe(const Font& font);

// This thread's Pango context, on the thread's font map (internal/FontMaps.h).
PangoContext* threadContext();

// Text laid out into lines, each with the Pango line that draws it.
struct Block {
    struct Line {
        PangoLayoutLine* pango = nullptr;  // owned by one of the layouts below
        double logicalX = 0;               // the line's logical left edge
    };
    GObjectPtr<PangoLayout> body;
    GObjectPtr<PangoLayout> tail;  // the shortened last line, when truncated by a mode
    std::vector<Line> lines;       // parallel to layout.lines
    TextLayout layout;
};

// `withColors` false leaves colours out (every run then draws in the cairo source, as a
// shadow needs).
Block layOut(const AttributedString& text, const Font& defaultFont, double maxWidth, LineBreakMode mode,
             int maxLines, bool withColors = true);

}  // namespace gfx::text
