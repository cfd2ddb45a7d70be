/*
 * Small stateless helpers for vote buttons: one picks a colour from the current theme, the other
 * two change the button they are given.
 */
#include "forum/ForumCountButtons.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/theme/ThemeManager.h"

#include <cstdlib>

namespace forum_count_buttons {

// The theme is read at the call, so a title coloured earlier keeps its colour until this is asked
// again.
gfx::Color countTitleColor() {
    return gfx::Color::fromHexString(ui::ThemeManager::sharedManager().isNight() ? "#999999" : "#000000");
}

void popPicture(ui::Button& button, bool withKeyTimes) {
    auto pop = ui::KeyframeAnimation::animationWithKeyPath("transform.scale");
    pop->values = {0.1, 1.0, 1.5};
    if (withKeyTimes) pop->keyTimes = {0, 0.5, 0.8, 1.0};
    pop->calculationMode = ui::KeyframeAnimation::CalculationMode::Linear;
    button.imageView()->layer()->addAnimation(pop, "");
}

void raiseCount(ui::Button& button) {
    // A missing title or one that does not start with a number counts as 0 and becomes "1"; "12"
    // becomes "13".
    const long count = std::atol(button.titleForState(ui::ControlStates::Normal).value_or("0").c_str());
    button.setTitle(fnd::stringWithFormat("%d", static_cast<int>(count + 1)), ui::ControlStates::Normal);
}

}  // namespace forum_count_buttons
