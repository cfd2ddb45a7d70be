/*
 * Overrides the two layout rectangles of a button: a preset one replaces the content rectangle
 * once both its width and height are non-zero.
 */
#include "ui/BtnCustom.h"

namespace {
bool hasArea(const gfx::Rect& rect) { return rect.size.width != 0 && rect.size.height != 0; }
}  // namespace

gfx::Rect BtnCustom::imageRectForContentRect(const gfx::Rect& contentRect) const {
    return hasArea(rectImge_) ? rectImge_ : contentRect;
}

gfx::Rect BtnCustom::titleRectForContentRect(const gfx::Rect& contentRect) const {
    return hasArea(rectTitle_) ? rectTitle_ : contentRect;
}
