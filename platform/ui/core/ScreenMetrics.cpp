/*
 * Reads the main screen on each call, so no value is cached here.
 */
#include "platform/ui/core/ScreenMetrics.h"

#include "platform/ui/app/Screen.h"

namespace ui {

gfx::Rect defaultWindowFrame() { return Screen::mainScreen().bounds(); }

double defaultScreenScale() { return Screen::mainScreen().scale(); }

}  // namespace ui
