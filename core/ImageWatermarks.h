#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
}  // namespace ui

// Texts and small pictures drawn onto pictures, and two pictures combined.
//
// Watermark positions: 0 top-left (and any value not listed), 1 top-right, 2 bottom-left,
// 3 bottom-right, 4 centre. The margin is then added to the mark's origin in every case.

// The comment picture: the receiver moved down under a white band of 60 points that carries
// "Quorvex评论:" and the text in the bold 15 pt system font (the point and font are unused).
gfx::Image imageWithStringWaterMark(const gfx::Image& image, const std::string& text, gfx::Point point,
                                    const gfx::Color& color, const gfx::Font& font);
// The receiver with the text drawn in the rectangle.
gfx::Image imageWithStringWaterMark(const gfx::Image& image, const std::string& text, const gfx::Rect& rect,
                                    const gfx::Color& color, const gfx::Font& font);
// The receiver with the mark drawn into the rectangle.
gfx::Image imageWithWaterMask(const gfx::Image& image, const gfx::Image& mark, const gfx::Rect& rect);
// 200 points wide and as high as the picture: the picture at its own size, the text in red.
gfx::Image imageWithLogoText(const gfx::Image& picture, const std::string& text);
// The picture with the logo in its bottom-right corner.
gfx::Image imageWithLogoImage(const gfx::Image& picture, const gfx::Image& logo);
// The overlay laid over the picture's bottom with the overlay blend mode at alpha 0.4.
gfx::Image imageWithTransImage(const gfx::Image& picture, const gfx::Image& overlay);
// The receiver with the text placed by position and margin.
gfx::Image waterWithText(const gfx::Image& image, const std::string& text, int direction,
                         const gfx::Color& fontColor, double fontPoint, gfx::Point marginXY);
// The receiver with the mark placed by position and margin; a (0, 0) size is the mark's own.
gfx::Image waterWithWaterImage(const gfx::Image& image, const gfx::Image& mark, int direction, gfx::Size waterSize,
                               gfx::Point marginXY);
// The rectangle of the text measured in the font, placed in the rectangle.
gfx::Rect calWidth(const std::string& text, const gfx::Font& attr, int direction, const gfx::Rect& rect,
                   gfx::Point marginXY);
// A rectangle of `size` placed in `rect` (only its size counts) by position and margin.
gfx::Rect rectWithRect(const gfx::Rect& rect, gfx::Size size, int direction, gfx::Point marginXY);

// Image views: the view shows the picture drawn into its bounds with the mark on it.
void setImage(ui::ImageView& view, const gfx::Image& picture, const gfx::Image& mark, const gfx::Rect& rect);
void setImage(ui::ImageView& view, const gfx::Image& picture, const std::string& text, const gfx::Rect& rect,
              const gfx::Color& color, const gfx::Font& font);
void setImage(ui::ImageView& view, const gfx::Image& picture, const std::string& text, gfx::Point point,
              const gfx::Color& color, const gfx::Font& font);
