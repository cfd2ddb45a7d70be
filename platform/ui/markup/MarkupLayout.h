#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/markup/MarkupText.h"

#include <functional>
#include <string>
#include <vector>

namespace gfx {
class DrawingContext;
class TextMeasurer;
}  // namespace gfx

namespace ui {

// How a markup label lays out and draws its text.
struct MarkupLayoutSettings {
    gfx::Font font = gfx::Font::systemFont(14);
    gfx::Color textColor = gfx::Color::black();
    gfx::Color linkColor = gfx::Color::rgb255(0, 102, 204);
    bool underlineLinks = true;
    double lineSpacing = 3;
    gfx::TextAlignment alignment = gfx::TextAlignment::Left;
    gfx::LineBreakMode lineBreakMode = gfx::LineBreakMode::WordWrap;
};

// One placed word, space, CJK character or picture.
struct MarkupAtom {
    bool isImage = false;
    std::string text;
    gfx::Font font;
    gfx::Color color;
    bool underline = false;
    SharedText link;  // the copy of the piece's link
    gfx::Image image;
    gfx::Rect frame;
};

struct MarkupLine {
    double top = 0;
    double height = 0;
    double width = 0;
    std::vector<std::size_t> atoms;
};

// Markup laid out in lines: the one computation behind both measuring and drawing, so that a
// measured size is exactly what is drawn. Every word (a run of non-space characters), space
// and CJK character is measured on its own through the text measurer in its own font; lines
// break at spaces and between CJK characters (character wrap breaks anywhere; a word wider
// than a line is broken between characters); a line feed ends a line. Each line is as high as
// its tallest atom (a text atom is one line of its font), atoms sit on the line's bottom, and
// lineSpacing separates lines. The size is the widest line by the lines' total height.
struct MarkupLayout {
    // The picture and size for an <img>: set `image` when the picture is at hand, and answer
    // the size to reserve.
    using ImageResolver = std::function<gfx::Size(const MarkupImage& image, const gfx::Font& font, gfx::Image& picture)>;

    static MarkupLayout make(const MarkupText& text, const MarkupLayoutSettings& settings, double maxWidth,
                             const ImageResolver& resolveImage);
    // The height of one line of `font` (what "X" measures), kept with the measured words.
    static double lineHeightOf(const gfx::Font& font);
    // Drops the kept widths and line heights (a cold start, as after a launch).
    static void forgetMeasuredWidths();

    void draw(gfx::DrawingContext& context) const;
    // The link under a point (layout coordinates), empty when none.
    std::string linkAt(gfx::Point point) const;

    std::vector<MarkupAtom> atoms;
    std::vector<MarkupLine> lines;
    gfx::Size size;
};

}  // namespace ui
