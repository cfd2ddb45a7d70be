/*
 * Drives what the user sees of a page load: a spinning refresh button, a progress line that grows
 * and can fade, and history buttons that follow the web view. The functions keep no state of their
 * own, so the caller decides when each runs. A fade leaves the line's alpha at 0, which has to be
 * raised again before the line is reused.
 */
#include "ui/WebLoadIndicators.h"

#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/web/WebView.h"

#include <limits>

void spinRefreshButton(ui::Button& button) {
    auto rotation = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    // A full turn in radians; as the rotation is cumulative, each repeat carries on from the angle
    // the last one reached.
    rotation->toValue = 6.2831855;
    rotation->duration = 1;
    rotation->cumulative = true;
    rotation->repeatCount = std::numeric_limits<float>::max();
    rotation->removedOnCompletion = false;
    button.layer()->addAnimation(rotation, "rotationAnimation");
}

void stopRefreshButton(ui::Button& button) {
    button.setSelected(false);
    // Clears every animation on the layer, not just the rotation.
    button.layer()->removeAllAnimations();
}

void setProgressLineWidth(ui::View& line, double width) {
    gfx::Rect frame = line.frame();
    frame.size.width = width;
    line.setFrame(frame);
}

void growProgressLine(const std::shared_ptr<ui::View>& line, double width, bool fadeWhenDone) {
    const std::weak_ptr<ui::View> weak = line;
    ui::View::animate(
        0.1, 0, ui::AnimationOption::CurveLinear,
        [weak, width] {
            if (const auto bar = weak.lock()) setProgressLineWidth(*bar, width);
        },
        [weak, fadeWhenDone](bool) {
            // The finished flag is ignored, so the fade also follows a growth that was cut short.
            if (!fadeWhenDone) return;
            ui::View::animate(0.3, 0.2, 0, [weak] {
                if (const auto bar = weak.lock()) bar->setAlpha(0);
            });
        });
}

void enableHistoryButtons(const ui::NavigationItem& item, const ui::WebView& webView, std::size_t forwardIndex,
                          std::size_t backIndex) {
    const auto& items = item.rightBarButtonItems();
    const auto enable = [&](std::size_t index, bool on) {
        // With the default indexes 1 and 2 and only two items, the back button is skipped.
        if (index >= items.size()) return;
        items[index]->setEnabled(on);
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(items[index]->customView())) button->setEnabled(on);
    };
    enable(forwardIndex, webView.canGoForward());
    enable(backIndex, webView.canGoBack());
}
