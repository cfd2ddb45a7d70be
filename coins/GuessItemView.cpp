/*
 * Builds the subviews for one betting option and turns a tap on its button into a callback.
 * creatGuessItemContentWithItem stores the option, its topic and the callback, then replaces the
 * whole subview tree. btnEvent later reads those stored values, so a tap reports what the latest
 * build was given. Login and stake are not checked here; the receiver of the callback decides what
 * a tap leads to.
 */
#include "coins/GuessItemView.h"

#include "coins/GuessElement.h"
#include "core/AppConfig.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace {

constexpr double kCountLineHeight = 20;
constexpr double kBoxHeight = 45;
constexpr double kOptionButtonHeight = 40;
constexpr double kBarHeight = 5;

}  // namespace

void GuessItemView::creatGuessItemContentWithItem(const std::shared_ptr<GuessItem>& item,
                                                  const std::shared_ptr<GuessElement>& element, TapBlock tapBlock) {
    item_ = item;
    element_ = element;
    tapBlock_ = std::move(tapBlock);
    // Walks a copy, because removing a child alters the subview list being iterated.
    for (const auto& child : std::vector<std::shared_ptr<ui::View>>(subviews())) child->removeFromSuperview();
    gfx::Rect own = frame();
    own.size.height = kHeight;
    setFrame(own);
    const double width = own.size.width;
    // With no option the view stays empty but still takes its full height.
    if (!item) return;

    countLabel = ui::Label::create({0, 0, width, kCountLineHeight});
    countLabel->setFont(AppConfig::fontCustomWithSize(10));
    countLabel->setTextAlignment(gfx::TextAlignment::Left);
    countLabel->setText(fnd::stringWithFormat("%@次 %@$ 赔率 %@", item->itemOptNum, item->itemGold, item->itemOdds));
    addSubview(countLabel);

    auto box = ui::View::create({0, kCountLineHeight, width, kBoxHeight});
    box->setBackgroundColor(gfx::Color::rgb255(187, 187, 187));
    box->layer()->setCornerRadius(2);
    addSubview(box);

    optionButton = ui::Button::create(gfx::Rect{0, 0, width, kOptionButtonHeight});
    optionButton->setTitle(fnd::stringWithFormat("%@(%@)", item->itemOptName, item->itemOdds),
                           ui::ControlStates::Normal);
    optionButton->titleLabel()->setFont(AppConfig::sharedManager().fontBigSystem());
    optionButton->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    // The button belongs to this view's own subtree, so a strong capture in its handler would keep
    // the view alive in a cycle.
    const std::weak_ptr<GuessItemView> weakSelf = sharedAs<GuessItemView>();
    optionButton->addTarget(
        weakSelf,
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->btnEvent();
        },
        ui::ControlEvent::TouchUpInside);
    box->addSubview(optionButton);

    // itemPercent is used as a fraction of 1: at width 140, a value of 0.25 gives a bar 35 wide.
    shareBar = ui::View::create({0, kOptionButtonHeight, width * static_cast<double>(item->itemPercent), kBarHeight});
    box->addSubview(shareBar);

    if (item->itemEnable) {
        optionButton->setBackgroundColor(gfx::Color::rgb255(220, 19, 38));
        shareBar->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
        return;
    }
    optionButton->setBackgroundColor(gfx::Color::rgb255(157, 157, 157));
    shareBar->setBackgroundColor(gfx::Color::rgb255(100, 100, 100));
    if (item->itemIsAnswer) {
        optionButton->setImage(gfx::ImageLibrary::shared().imageNamed("guess_cup"), ui::ControlStates::Normal);
        optionButton->setImageEdgeInsets({0, -10, 0, 10});
    }
}

void GuessItemView::btnEvent() {
    // Calls through a local copy, so the callback may rebuild this view and replace tapBlock_
    // while it is still running.
    const auto tap = tapBlock_;
    if (!tap) return;
    if (item_ && item_->itemEnable) {
        tap(item_, element_);
    } else {
        tap(nullptr, nullptr);
    }
}
