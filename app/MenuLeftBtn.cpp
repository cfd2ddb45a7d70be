/*
 * Lays out a menu button's icon and title, with fixed places on a pad.
 */
#include "app/MenuLeftBtn.h"

#include "platform/ui/app/Device.h"

namespace {
bool menuButtonOnPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

gfx::Rect MenuLeftBtn::imageRectForContentRect(const gfx::Rect& contentRect) const {
    if (menuButtonOnPad()) return {15, 10, 28, 28};
    const double margin = 12;
    // A content height of 46 gives a side of 46 - 24 = 22, so the icon ends at 34, before the
    // title.
    const double side = contentRect.size.height - 2 * margin;
    return {margin, margin, side, side};
}

gfx::Rect MenuLeftBtn::titleRectForContentRect(const gfx::Rect& contentRect) const {
    const double left = menuButtonOnPad() ? 60 : 40;
    return {left, 0, contentRect.size.width - left, contentRect.size.height};
}
