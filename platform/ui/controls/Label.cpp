/*
 * Stores a text and its style, measures it through the current text measurer and draws it centred
 * vertically. text_ holds the characters in both the plain and the attributed case, so it alone
 * decides whether there is anything to draw. Drawing runs from draw to drawTextInRect, which
 * settles the font first, then how many lines fit, then the area. Setters that can alter the
 * measured size go through changed; those that affect only the drawing just ask for a redraw.
 */
#include "platform/ui/controls/Label.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kEpsilon = 1e-9;
constexpr double kShrinkStep = 0.5;

double ceilToPixels(double value) {
    const double scale = Screen::mainScreen().scale();
    // Rounds up to whole pixels: at scale 2, 10.2 becomes 20.4, then 21, then 10.5. The epsilon
    // keeps a value that rounding noise left just above a whole pixel from gaining an extra one.
    return std::ceil(value * scale - kEpsilon) / scale;
}

double widthLimit(double width) { return width > 0 ? width : gfx::TextMeasurer::kUnlimited; }

gfx::AttributedString recoloured(const gfx::AttributedString& text, const gfx::Color& color) {
    gfx::AttributedString copy = text;
    copy.setColor({0, copy.length()}, color);
    return copy;
}

}  // namespace

void Label::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
}

void Label::changed() {
    setNeedsDisplay();
    // The superview may place its children by this label's size, so it gets the chance to lay out
    // again.
    if (auto parent = superview()) parent->setNeedsLayout();
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    attributedText_.reset();
    changed();
}

void Label::setAttributedText(std::optional<gfx::AttributedString> text) {
    // The characters must be read before the next line moves the text away. An empty optional
    // clears both fields.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    changed();
}

void Label::setFont(const gfx::Font& font) {
    font_ = font;
    changed();
}

void Label::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    changed();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    // No new layout is needed, since sizeThatFits measures with the full font_ and not the
    // shrunken one.
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor) {
    // NaN would pass through clamp unchanged, so it is replaced first. Both ends of the range, 0
    // and 1, leave shrinking off in fittedFont.
    minimumScaleFactor_ = std::clamp(std::isnan(factor) ? 0.0 : factor, 0.0, 1.0);
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(gfx::Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<gfx::Color> color) {
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = std::max(0.0, width); }

gfx::AttributedString Label::content() const {
    return attributedText_ ? *attributedText_ : gfx::AttributedString(text_);
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    // A one-line label ignores the offered width and reports its natural one, which may be wider
    // than offered.
    const double maxWidth = numberOfLines_ == 1 ? gfx::TextMeasurer::kUnlimited : widthLimit(size.width);
    const auto measured =
        gfx::TextMeasurer::current()->measure(content(), font_, maxWidth, lineBreakMode_, numberOfLines_);
    return {ceilToPixels(measured.size.width), ceilToPixels(measured.size.height)};
}

// A preferred width of 0 ends up as no limit through widthLimit; sizeThatFits doesn't use the
// height.
gfx::Size Label::intrinsicContentSize() const { return sizeThatFits({preferredMaxLayoutWidth_, 0}); }

int Label::linesThatFit(const gfx::Font& font, const gfx::Rect& bounds) const {
    const auto layout = gfx::TextMeasurer::current()->layout(content(), font, widthLimit(bounds.width()),
                                                             lineBreakMode_, numberOfLines_);
    int fitting = 0;
    for (const auto& line : layout.lines) {
        if (line.top + line.height > bounds.height() + kEpsilon) break;
        ++fitting;
    }
    // At least one line is reported, so bounds lower than a single line still show some text.
    return std::max(1, fitting);
}

gfx::Rect Label::textRectForBounds(const gfx::Rect& bounds, int numberOfLines) const {
    const gfx::Font font = fittedFont();
    int lines = std::max(0, numberOfLines);
    const int fitting = linesThatFit(font, bounds);
    // With 0 the height alone decides; otherwise the smaller of the limit and what fits.
    lines = lines == 0 ? fitting : std::min(lines, fitting);
    const auto measured =
        gfx::TextMeasurer::current()->measure(content(), font, widthLimit(bounds.width()), lineBreakMode_, lines);
    const double width = bounds.width() > 0 ? std::min(measured.size.width, bounds.width()) : measured.size.width;
    return {bounds.origin, {width, measured.size.height}};
}

// Tests the plain text only, which is enough because fittedFont returns early for attributed text.
// One line is checked by width alone; several lines must be complete and also within the height.
bool Label::fits(const gfx::Font& font, const gfx::Size& area) const {
    const auto measurer = gfx::TextMeasurer::current();
    if (numberOfLines_ == 1) return measurer->measure(text_, font).size.width <= area.width + kEpsilon;
    const auto layout = measurer->layout(text_, font, widthLimit(area.width), lineBreakMode_, numberOfLines_);
    return !layout.truncated && layout.size.height <= area.height + kEpsilon;
}

gfx::Font Label::fittedFont() const {
    if (!adjustsFontSize_ || attributedText_ || text_.empty()) return font_;
    if (minimumScaleFactor_ <= 0 || minimumScaleFactor_ >= 1) return font_;
    const gfx::Size area = bounds().size;
    if (fits(font_, area)) return font_;
    const double minimum = font_.pointSize() * minimumScaleFactor_;
    double size = font_.pointSize();
    if (numberOfLines_ == 1) {
        // Start from the proportional guess; the measurer need not be exactly linear.
        const double natural = gfx::TextMeasurer::current()->measure(text_, font_).size.width;
        // Scales the font by the ratio of widths: 17 points with a natural width of 200 in an area
        // of 100 starts at 8.5. With a minimum factor of 0.6 the floor of 10.2 wins instead.
        if (natural > 0) size = std::max(minimum, size * area.width / natural);
    }
    while (size > minimum && !fits(font_.withSize(size), area)) size = std::max(minimum, size - kShrinkStep);
    // The loop above goes down half a point at a time and ends at the minimum, which is returned
    // even if the text still doesn't fit.
    return font_.withSize(size);
}

gfx::Color Label::effectiveTextColor() const {
    gfx::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    // Halves the alpha the colour already has, so 0.8 becomes 0.4, also for a highlighted colour.
    if (!enabled_) color = color.withAlpha(color.a * 0.5);
    return color;
}

void Label::drawTextInRect(gfx::DrawingContext& context, const gfx::Rect& rect) {
    const gfx::Font font = fittedFont();
    const gfx::Rect textRect = textRectForBounds(rect, numberOfLines_);
    // Follows the same line rule as textRectForBounds, so the number of lines drawn matches the
    // height used for centring below.
    const int lines = numberOfLines_ == 0 ? linesThatFit(font, rect) : std::min(numberOfLines_, linesThatFit(font, rect));
    // Text 20 high in a rectangle 50 high starts 15 down. The full width is kept so that the
    // alignment has room to act.
    const gfx::Rect area{rect.minX(), rect.minY() + (rect.height() - textRect.height()) / 2, rect.width(),
                         textRect.height()};
    const gfx::Color color = effectiveTextColor();
    const auto drawAt = [&](const gfx::Rect& where, const gfx::Color& tint, bool overrideRuns) {
        if (attributedText_) {
            // Runs may carry their own colours, which would show through in the shadow, so the
            // shadow pass recolours a copy. The main pass leaves the runs as they are.
            context.drawText(overrideRuns ? recoloured(*attributedText_, tint) : *attributedText_, font, tint, where,
                             alignment_, lineBreakMode_, lines);
        } else {
            context.drawText(text_, font, tint, where, alignment_, lineBreakMode_, lines);
        }
    };
    // Drawn first, so that the text lies over its shadow.
    if (shadowColor_) drawAt(area.offsetBy(shadowOffset_.width, shadowOffset_.height), *shadowColor_, true);
    drawAt(area, color, false);
}

void Label::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    if (text_.empty()) return;
    drawTextInRect(context, bounds());
}

}  // namespace ui
