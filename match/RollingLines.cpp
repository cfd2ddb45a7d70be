/*
 * Places, measures and removes the items that roll through a strip. lineOrigins gives the line
 * positions, enter adds an item on one of them, rightEdgeOf tells how far a line's last item
 * reaches, and removeOneLayerOutOfSight takes out an item that has left. No state is kept here, so
 * the caller has to remember the last layer of a line.
 */
#include "match/RollingLines.h"

#include "match/PXNSubtitleView.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/core/TextLayer.h"

namespace rolling {

namespace {

constexpr double kFirstLine = 8;
constexpr double kLineSpacing = 28;
constexpr double kBubbleHeight = 20;

}  // namespace

std::vector<double> lineOrigins(double height) {
    std::vector<double> lines;
    // Only a line's top must lie below the height: 40 gives 8 and 36, while 8 or less gives no
    // lines.
    for (double y = kFirstLine; y < height; y += kLineSpacing) lines.push_back(y);
    return lines;
}

bool isRollingLayer(const ui::Layer& layer) {
    return dynamic_cast<const ui::TextLayer*>(&layer) || dynamic_cast<const PXNSubtitleView*>(&layer);
}

void removeOneLayerOutOfSight(ui::Layer& strip, double leftEdge) {
    for (const auto& sub : strip.sublayers()) {
        if (!isRollingLayer(*sub) || sub->frame().maxX() > leftEdge) continue;
        // This copy keeps the layer alive while the strip drops its own reference. The return
        // follows at once because removal changes the list being walked.
        const std::shared_ptr<ui::Layer> leaving = sub;
        leaving->removeFromSuperlayer();
        return;
    }
}

std::optional<double> rightEdgeOf(const std::weak_ptr<ui::Layer>& layer) {
    const auto shown = layer.lock();
    // A layer that someone still holds but that has left the strip counts as none, so its old
    // frame cannot block the line.
    if (!shown || !shown->superlayer()) return std::nullopt;
    return shown->frame().maxX();
}

std::shared_ptr<ui::Layer> enter(ui::Layer& strip, const std::string& text, bool bubble, double x, double line,
                                 const std::function<std::shared_ptr<ui::TextLayer>()>& makeText) {
    // Placed where it starts: the strip moves, the item does not.
    ui::ActionsDisabled still;
    std::shared_ptr<ui::Layer> shown;
    if (bubble) {
        auto view = PXNSubtitleView::create();
        view->setFrame({x, line, 0, kBubbleHeight});
        view->setTextString(text);
        // The width starts at 0 and is set here, so the text must already be in place.
        view->sizeToFit();
        shown = view;
    } else {
        auto label = makeText();
        label->setString(text);
        label->setFrame({{x, line}, label->preferredFrameSize()});
        shown = label;
    }
    strip.addSublayer(shown);
    return shown;
}

}  // namespace rolling
