/*
 * Builds a row's four views once and refills them for each item it is given. The claim button and
 * the progress label share the right side, and after a fill exactly one of them shows. Filling,
 * wiring the button and laying out are separate steps: a fill leaves the button's tag and action
 * alone, so a cell reused for another row needs both the fill and the wiring again.
 */
#include "coins/CoinInfoCell.h"

#include "coins/ClampedInt.h"
#include "coins/CoinItem.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kTaskEdge = 10;
constexpr double kLineHeight = 15;
constexpr double kRewardTop = 23;
constexpr double kProgressWidth = 140;
constexpr double kProgressHeight = 20;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 30;
constexpr double kButtonTop = 5;
constexpr double kCapWidth = 5;

gfx::Image buttonBackground(const gfx::Color& colour) {
    return Common::drawImageWithColor(colour).stretchable(kCapWidth, kCapWidth);
}

}  // namespace

void CoinInfoCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto& config = AppConfig::sharedManager();
    cellTitle = QVLabel::create();
    cellTitle->setFont(config.fontNormalSystem());
    cellCoinNum = ui::Label::create();
    cellCoinNum->setFont(config.fontSmallSystem());
    cellCoinNum->setTextColor(gfx::Color::rgb255(255, 0, 0));
    cellProgress = ui::Label::create();
    cellProgress->setFont(config.fontSmallSystem());
    cellProgress->setTextColor(gfx::Color::rgb255(103, 178, 250));
    cellProgress->setTextAlignment(gfx::TextAlignment::Right);
    // Text too long for the label's 140 points shrinks, down to half its font size at the least.
    cellProgress->setAdjustsFontSizeToFitWidth(true);
    cellProgress->setMinimumScaleFactor(0.5);
    cellAlipayBtn = ui::Button::create(gfx::Rect{0, kButtonTop, kButtonWidth, kButtonHeight});
    cellAlipayBtn->titleLabel()->setFont(config.fontSmallSystem());
    // Titles and backgrounds are set per state here, so a fill only flips the selected flag to go
    // from orange "领取" to grey "已领取".
    cellAlipayBtn->setTitle("领取", ui::ControlStates::Normal);
    cellAlipayBtn->setTitle("已领取", ui::ControlStates::Selected);
    cellAlipayBtn->setBackgroundImage(buttonBackground(gfx::Color::rgb255(255, 153, 0)), ui::ControlStates::Normal);
    cellAlipayBtn->setBackgroundImage(buttonBackground(gfx::Color::rgb255(204, 204, 204)), ui::ControlStates::Selected);
    cellAlipayBtn->layer()->setCornerRadius(3);
    // Without clipping, the background image would cover the rounded corners.
    cellAlipayBtn->setClipsToBounds(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cellTitle, cellCoinNum, cellProgress, cellAlipayBtn})
        contentView()->addSubview(view);
}

void CoinInfoCell::creatCellContentWithCoinItem(const CoinItem& item) {
    cellTitle->setText(stripNullWithString(item.itemTitle));
    cellCoinNum->setText(fnd::stringWithFormat("+%d", item.itemGold));
    // A false itemStatus shows the reward as claimed; itemEnable matters only while itemStatus is
    // true. Every branch sets both hidden flags, because a reused cell keeps those of its previous
    // row.
    if (item.itemStatus) {
        if (item.itemEnable) {
            cellAlipayBtn->setHidden(false);
            cellAlipayBtn->setSelected(false);
            cellProgress->setHidden(true);
        } else {
            cellAlipayBtn->setHidden(true);
            cellProgress->setHidden(false);
            // clampedInt drops the fraction: 2.9 done of 5 reads "未完成(2/5)".
            cellProgress->setText(
                fnd::stringWithFormat("未完成(%d/%d)", clampedInt(item.itemCompleted), clampedInt(item.itemNumber)));
        }
    } else {
        cellAlipayBtn->setHidden(false);
        cellAlipayBtn->setSelected(true);
        cellProgress->setHidden(true);
    }
}

void CoinInfoCell::cellBtnAlipayAddEvent(std::function<void(ui::Control&)> action, const std::shared_ptr<const void>& target,
                                         long tag) {
    cellAlipayBtn->setTag(tag);
    // Removal goes by target, so it has to come before the add; the other way round it would take
    // the new action away too.
    cellAlipayBtn->removeTarget(target.get());
    cellAlipayBtn->addTarget(target, std::move(action), ui::ControlEvent::TouchUpInside);
}

void CoinInfoCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    // With a content width of 375 the title is 295 wide and ends at 305, where the button starts;
    // button and progress both end at 365.
    cellTitle->setFrame({kTaskEdge, kTaskEdge, width - 2 * kTaskEdge - kButtonWidth, kLineHeight});
    cellCoinNum->setFrame({kTaskEdge, kRewardTop, width - 2 * kTaskEdge - kButtonWidth, kLineHeight});
    cellProgress->setFrame({width - kTaskEdge - kProgressWidth, (contentView()->bounds().size.height - kProgressHeight) / 2,
                            kProgressWidth, kProgressHeight});
    cellAlipayBtn->setFrame({width - kTaskEdge - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight});
}
