/*
 * Draws a text with an icon to its left inside a bordered layer that fits its width to them. Both
 * sublayers are made on first use, and setTextString() drives the rest: it sets the text, places
 * it by the icon's frame and calls sizeToFit().
 */
#include "match/PXNSubtitleView.h"

#include "match/RollingTextLayer.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/core/TextLayer.h"

namespace {

constexpr double kBubbleTextGap = 5;
constexpr double kBubbleTrailingGap = 8;

}  // namespace

std::shared_ptr<PXNSubtitleView> PXNSubtitleView::create() {
    std::shared_ptr<PXNSubtitleView> bubble(new PXNSubtitleView());
    bubble->setBorderWidth(0.5);
    bubble->setBorderColor(gfx::Color::rgb255(249, 101, 101));
    return bubble;
}

const std::shared_ptr<ui::TextLayer>& PXNSubtitleView::textLabel() {
    if (!textLabel_) {
        textLabel_ = rollingTextLayer(16, 15, true);
        addSublayer(textLabel_);
    }
    return textLabel_;
}

const std::shared_ptr<ui::Layer>& PXNSubtitleView::iconImageView() {
    if (!iconImageView_) {
        iconImageView_ = ui::Layer::create();
        iconImageView_->setContents(gfx::ImageLibrary::shared().imageNamed("icon_reward"));
        // The side is taken from the bubble's height at first use and then kept, so the height
        // must be set before the first text.
        const double side = bounds().size.height;
        iconImageView_->setFrame({0, 0, side, side});
        addSublayer(iconImageView_);
    }
    return iconImageView_;
}

void PXNSubtitleView::setTextString(const std::string& text) {
    const auto& label = textLabel();
    label->setString(text);
    const gfx::Rect icon = iconImageView()->frame();
    const gfx::Size size = label->preferredFrameSize();
    // In a bubble 30 high, a text of 60 by 18 lands at x 35 and y 6 and ends at 95, which makes
    // the bubble 103 wide.
    label->setFrame({icon.maxX() + kBubbleTextGap, icon.midY() - size.height / 2, size.width, size.height});
    sizeToFit();
}

void PXNSubtitleView::sizeToFit() {
    const gfx::Rect frame = this->frame();
    const double width = textLabel()->frame().maxX() + kBubbleTrailingGap;
    setFrame({frame.origin.x, frame.origin.y, width, frame.size.height});
}
