/*
 * Lays attributed text out with Pango and records the geometry of the resulting lines. layOut
 * builds a body layout over the whole string and copies its lines into the Block; when a line
 * limit cuts the text in a truncating mode, a second, ellipsized layout supplies the last line.
 * Both come from newLayout, which turns runs into Pango attributes through attributesFor and uses
 * the calling thread's context. Offsets are byte positions, and the Pango lines stored in a Block
 * live only as long as its layouts.
 */
#include "platform/graphics/internal/PangoText.h"

#include "platform/graphics/internal/FontMaps.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gfx::text {

namespace {

guint16 channel16(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

// The number passes through unconverted, so Font::Weight values must lie on Pango's own scale,
// where 400 is normal and 700 bold.
PangoWeight pangoWeight(Font::Weight weight) { return static_cast<PangoWeight>(static_cast<int>(weight)); }

// The range is [start, end) in bytes. The list takes ownership of the attribute, so a caller must
// not free it afterwards.
void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// Attributes of the runs over the bytes [from, end of text), shifted to start at 0.
PangoAttrList* attributesFor(const AttributedString& text, std::size_t from, bool withColors) {
    PangoAttrList* list = pango_attr_list_new();
    std::size_t start = 0;
    for (const auto& run : text.runs()) {
        const std::size_t end = start + run.text.size();
        if (end > from) {
            // With runs over bytes 0 to 6 and 6 to 11 and from = 8, the first run is skipped and
            // the second gets a = 0, b = 3.
            const std::size_t a = std::max(start, from) - from, b = end - from;
            const TextAttributes& attrs = run.attributes;
            if (attrs.font) insert(list, pango_attr_font_desc_new(describe(*attrs.font).get()), a, b);
            if (withColors && attrs.color) {
                const Color& c = *attrs.color;
                insert(list, pango_attr_foreground_new(channel16(c.r), channel16(c.g), channel16(c.b)), a, b);
                // Pango reads an alpha of 0 as unset, so a fully transparent colour is given 1 of
                // 65535 instead.
                insert(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(c.a))), a, b);
            }
            if (attrs.underline) insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), a, b);
            if (attrs.strikethrough) {
                insert(list, pango_attr_strikethrough_new(TRUE), a, b);
                if (withColors && attrs.strikethroughColor) {
                    const Color& c = *attrs.strikethroughColor;
                    insert(list, pango_attr_strikethrough_color_new(channel16(c.r), channel16(c.g), channel16(c.b)), a,
                           b);
                }
            }
            if (withColors && attrs.backgroundColor) {
                const Color& c = *attrs.backgroundColor;
                insert(list, pango_attr_background_new(channel16(c.r), channel16(c.g), channel16(c.b)), a, b);
                insert(list, pango_attr_background_alpha_new(std::max<guint16>(1, channel16(c.a))), a, b);
            }
        }
        start = end;
    }
    return list;
}

// Zero, negative, infinite and NaN widths all mean no limit; the layout then breaks only at the
// text's own line breaks.
bool limitedWidth(double maxWidth) { return std::isfinite(maxWidth) && maxWidth > 0; }

GObjectPtr<PangoLayout> newLayout(const std::string& text, const AttributedString& source, std::size_t from,
                                  const Font& defaultFont, double maxWidth, bool withColors) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(threadContext()));
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    pango_layout_set_font_description(layout.get(), describe(defaultFont).get());
    PangoAttrList* attributes = attributesFor(source, from, withColors);
    pango_layout_set_attributes(layout.get(), attributes);
    // The layout holds its own reference to the list, so the one from its creation is dropped
    // here.
    pango_attr_list_unref(attributes);
    if (limitedWidth(maxWidth)) {
        // Pango counts 1024 units to the pixel, so 200 becomes 204800. The cap keeps huge widths
        // within the range of int.
        pango_layout_set_width(layout.get(), static_cast<int>(std::min(maxWidth * PANGO_SCALE, 1e9)));
    }
    return layout;
}

PangoEllipsizeMode ellipsizeFor(LineBreakMode mode) {
    switch (mode) {
        case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
        case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
        case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

void addLine(Block& block, PangoLayoutLine* line, const std::string& text, std::size_t start, std::size_t length,
             bool truncated) {
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    TextLine info;
    info.start = start;
    info.length = length;
    info.text = text.substr(start, length);
    info.width = static_cast<double>(logical.width) / PANGO_SCALE;
    info.height = static_cast<double>(logical.height) / PANGO_SCALE;
    // Lines stack downwards: the height summed so far is this line's top, so it must be read
    // before the sum grows below.
    info.top = block.layout.size.height;
    // Pango measures y from the baseline, negative upwards: y = -12288 with top = 20 puts the
    // baseline at 20 + 12 = 32.
    info.baseline = info.top - static_cast<double>(logical.y) / PANGO_SCALE;
    info.truncated = truncated;
    block.layout.size.width = std::max(block.layout.size.width, info.width);
    block.layout.size.height += info.height;
    block.layout.lines.push_back(std::move(info));
    block.lines.push_back({line, static_cast<double>(logical.x) / PANGO_SCALE});
}

}  // namespace

DescriptionPtr describe(const Font& font) {
    DescriptionPtr d(pango_font_description_new());
    pango_font_description_set_family(d.get(), Font::drawingFamily().c_str());
    pango_font_description_set_weight(d.get(), pangoWeight(font.weight()));
    pango_font_description_set_style(d.get(), font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A NaN or infinite size becomes 0, and the upper bound keeps the scaled value far inside
    // Pango's integer range.
    const double size = std::isfinite(font.pointSize()) ? std::clamp(font.pointSize(), 0.0, 10000.0) : 0.0;
    pango_font_description_set_absolute_size(d.get(), size * PANGO_SCALE);
    return d;
}

PangoContext* threadContext() {
    struct Holder {
        GObjectPtr<PangoContext> context;
        Holder() : context(pango_font_map_create_context(threadFontMap())) { configureContext(context.get()); }
    };
    // Built on a thread's first call and released when that thread ends; callers borrow the
    // pointer and must not unref it.
    thread_local Holder holder;
    return holder.context.get();
}

Block layOut(const AttributedString& source, const Font& defaultFont, double maxWidth, LineBreakMode mode,
             int maxLines, bool withColors) {
    Block block;
    const std::string text = source.string();
    // Empty text yields a Block with no lines and null layouts, so users of body must allow for
    // null.
    if (text.empty()) return block;

    block.body = newLayout(text, source, 0, defaultFont, maxWidth, withColors);
    pango_layout_set_wrap(block.body.get(), mode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    // The list and its lines belong to the body layout. Changing that layout later would
    // invalidate the pointers kept in block.lines.
    GSList* lines = pango_layout_get_lines_readonly(block.body.get());
    const int total = static_cast<int>(g_slist_length(lines));
    const bool cut = maxLines > 0 && total > maxLines;
    const PangoEllipsizeMode ellipsize = ellipsizeFor(mode);
    // Of 5 lines with maxLines = 3, a mode without an ellipsis keeps 3; a truncating mode keeps 2
    // and leaves the third to the tail.
    const int kept = !cut ? total : (ellipsize == PANGO_ELLIPSIZE_NONE ? maxLines : maxLines - 1);

    int index = 0;
    for (GSList* item = lines; item && index < kept; item = item->next, ++index) {
        auto* line = static_cast<PangoLayoutLine*>(item->data);
        addLine(block, line, text, static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length),
                false);
    }
    if (cut && ellipsize != PANGO_ELLIPSIZE_NONE) {
        // The last line holds the rest of the text on one line, shortened by the mode.
        auto* first = static_cast<PangoLayoutLine*>(g_slist_nth_data(lines, static_cast<guint>(kept)));
        const std::size_t from = static_cast<std::size_t>(first->start_index);
        std::string rest = text.substr(from);
        // Each break is swapped for one space, byte for byte, so the attribute offsets still match
        // and the tail stays a single paragraph.
        std::replace_if(rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        block.tail = newLayout(rest, source, from, defaultFont, maxWidth, withColors);
        pango_layout_set_ellipsize(block.tail.get(), ellipsize);
        pango_layout_set_height(block.tail.get(), -1);
        // Start and length cover all the remaining source text, line breaks included, although the
        // drawn line is shortened.
        addLine(block, pango_layout_get_line_readonly(block.tail.get(), 0), text, from, text.size() - from, true);
    }
    // Needed for modes without an ellipsis, whose last kept line was added above as not truncated.
    if (cut && !block.layout.lines.empty()) block.layout.lines.back().truncated = true;
    block.layout.truncated = cut;
    block.layout.lineCount = static_cast<int>(block.layout.lines.size());
    return block;
}

}  // namespace gfx::text
