/*
 * Gives the head bars of the player pages a common top inset and button look.
 */
#include "video/PlayerHeadBar.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/controls/Button.h"

#include <cstdlib>

double playerStatusBarInset() {
    // Reads the leading number: "7.1.2" gives 7.1 and so 20, "6.1" gives 0.
    return std::strtod(ui::Device::currentDevice().systemVersion().c_str(), nullptr) >= 7 ? 20 : 0;
}

std::shared_ptr<ui::Button> playerHeadBarButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setBackgroundColor(gfx::Color::clear());
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white().withAlpha(0.5), ui::ControlStates::Normal);
    return button;
}
