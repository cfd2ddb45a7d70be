#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/core/Layer.h"

#include <memory>
#include <string>

namespace ui {

// Alignment modes of a text layer (the platform's texts).
inline constexpr const char* kAlignmentNatural = "natural";
inline constexpr const char* kAlignmentLeft = "left";
inline constexpr const char* kAlignmentRight = "right";
inline constexpr const char* kAlignmentCenter = "center";
inline constexpr const char* kAlignmentJustified = "justified";

// A layer that draws one string in its bounds: the font's face at `fontSize` points, in the
// foreground colour (opaque white by default), placed by the alignment mode, on one line per
// line feed, cut at the bounds. The platform's defaults: the system font, 36 pt, natural
// alignment.
class TextLayer : public Layer {
public:
    static std::shared_ptr<TextLayer> create();

    const std::string& string() const { return string_; }
    void setString(std::string text);
    // The face; its own size is replaced by fontSize.
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    const std::string& alignmentMode() const { return alignmentMode_; }
    void setAlignmentMode(std::string mode);
    const gfx::Color& foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const gfx::Color& color);
    // The font the text draws with (the face at fontSize).
    gfx::Font drawingFont() const { return font_.withSize(fontSize_); }

    // The size that holds the whole string unwrapped, rounded up to whole points.
    gfx::Size preferredFrameSize() const;

    void drawInContext(gfx::DrawingContext& context, const gfx::Rect& bounds) const override;

protected:
    TextLayer() = default;

private:
    std::string string_;
    gfx::Font font_;
    double fontSize_ = 36;
    std::string alignmentMode_ = kAlignmentNatural;
    gfx::Color foregroundColor_ = gfx::Color::white();
};

}  // namespace ui
