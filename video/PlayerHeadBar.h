#pragma once

#include <memory>
#include <string>

namespace gfx {
struct Rect;
}
namespace ui {
class Button;
}

// What the player pages' head bars share.

// The status bar's height above the head bar: 20 from system version 7, 0 before.
double playerStatusBarInset();
// A head bar button: clear background, white title at alpha 0.5.
std::shared_ptr<ui::Button> playerHeadBarButton(const std::string& title, const gfx::Rect& frame);
