#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/core/View.h"

#include <optional>
#include <string>

namespace ui {

// A read-only text: plain (one font and colour) or attributed (runs with their own colour,
// font, underline and strikethrough). Measured through gfx::TextMeasurer::current() and
// drawn with gfx::DrawingContext, vertically centred in the bounds, aligned in their width.
//
// Defaults as on the platform: the system font of 17 points, black text, left alignment,
// one line, truncation at the tail, shadow offset (0, -1) without a shadow colour, clear
// background, touches passing through (user interaction off).
class Label : public View {
public:
    static std::shared_ptr<Label> create(const gfx::Rect& frame = {}) { return make<Label>(frame); }

    std::string className() const override { return "UILabel"; }

    // Setting the text drops an attributed text; setting an attributed text sets the text to
    // its characters.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<gfx::AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<gfx::AttributedString> text);

    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // 0 means any number of lines.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(gfx::LineBreakMode mode);

    // Shrinking: when on and minimumScaleFactor is between 0 and 1 (exclusive), a plain text
    // that does not fit the bounds is drawn with a smaller font, down to that fraction of the
    // font's size (one line: to fit the width; more lines: to fit without truncation).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);

    const std::optional<gfx::Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<gfx::Color> color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // A disabled label draws its text at half its colour's alpha.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The width at which intrinsicContentSize wraps a text of several lines (0: none).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // The text's size: one line of any width when numberOfLines is 1, else wrapped at
    // size.width (no limit when it is 0 or less), at most numberOfLines lines; rounded up to
    // the screen's pixels. An empty text is 0 x 0.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;

    // Where the text goes in `bounds` when limited to `numberOfLines` (0: any), before the
    // vertical centring: the bounds' origin and the laid-out size, at most the bounds' width.
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds, int numberOfLines) const;
    // Draws the text in `rect` (vertically centred there).
    virtual void drawTextInRect(gfx::DrawingContext& context, const gfx::Rect& rect);
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

    // The font the text is drawn with in the current bounds (see adjustsFontSizeToFitWidth).
    gfx::Font fittedFont() const;
    // The colour the text is drawn with now (highlighted and enabled applied).
    gfx::Color effectiveTextColor() const;

protected:
    friend class View;
    Label() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    gfx::AttributedString content() const;
    bool fits(const gfx::Font& font, const gfx::Size& area) const;
    int linesThatFit(const gfx::Font& font, const gfx::Rect& bounds) const;
    void changed();

    std::string text_;
    std::optional<gfx::AttributedString> attributedText_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::Left;
    int numberOfLines_ = 1;
    gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::TruncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
    std::optional<gfx::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace ui
