/*
 * Makes one configured text layer per call, with the theme read at that moment, so a layer already
 * on screen keeps its colour when the theme changes.
 */
#include "match/RollingTextLayer.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/theme/ThemeManager.h"

std::shared_ptr<ui::TextLayer> rollingTextLayer(double faceSize, double fontSize, bool followsTheme) {
    auto layer = ui::TextLayer::create();
    layer->setFont(gfx::Font::systemFont(faceSize));
    layer->setFontSize(fontSize);
    layer->setAlignmentMode(ui::kAlignmentCenter);
    const bool grey = followsTheme && ui::ThemeManager::sharedManager().isNight();
    layer->setForegroundColor(grey ? gfx::Color::fromHex(0x999999) : gfx::Color::black());
    // A text layer made by hand does not take on the screen's scale, and its text would look
    // blurred on a dense display.
    layer->setContentsScale(ui::Screen::mainScreen().scale());
    layer->setBackgroundColor(std::nullopt);
    return layer;
}
