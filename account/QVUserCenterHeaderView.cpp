/*
 * Shows a user's record and coin record in a band and passes taps on to callbacks. The labels and
 * count buttons are made at initialisation, and the two setters fill them separately, in either
 * order, each treating null as an empty record. Each count title takes its colour from a shared
 * field, which the setters refresh first. New texts change the measured sizes, so the setters also
 * ask for a layout, which places everything in rows beside the avatar. The follow button is made
 * only on request and takes the place of the follow count.
 */
#include "account/QVUserCenterHeaderView.h"

#include "account/QVUserInfo.h"
#include "coins/QVUserMoney.h"
#include "core/FontExtensions.h"
#include "core/RemoteImages.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/imageloader/WebImage.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kHeaderMargin = 10;
constexpr double kAvatarInset = 20;
constexpr double kFocusActionSize[2] = {50, 30};
constexpr double kFocusActionInset = 8;
// The counts' prefixes ("关注：", "粉丝：", ...) are three characters long.
constexpr std::size_t kPrefixCharacters = 3;

std::shared_ptr<QVLabel> whiteTextLabel() {
    auto label = QVLabel::create();
    label->setFont(systemFontWithSize(14));
    label->setDayTimeTextColor(1);
    return label;
}

}  // namespace

void QVUserCenterHeaderView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    ui::bindBackgroundColor(sharedAs<ui::View>(), "BAR");
    iconImageView_ = ui::ImageView::create();
    iconImageView_->setClipsToBounds(true);
    // Filling keeps the picture's proportions and lets it spill over the square, so the clipping
    // above is needed to crop it.
    iconImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    addSubview(iconImageView_);
    userNameLabel_ = whiteTextLabel();
    addSubview(userNameLabel_);
    focusButton_ = countButton(&QVUserCenterHeaderView::clickFocus_);
    fansButton_ = countButton(&QVUserCenterHeaderView::clickFans_);
    coinButton_ = countButton(&QVUserCenterHeaderView::clickCoin_);
    rankButton_ = countButton(&QVUserCenterHeaderView::clickRank_);
    regTimeLabel_ = whiteTextLabel();
    addSubview(regTimeLabel_);
}

// Takes a pointer to the callback member, not the callback itself. The member is read at the tap,
// so a callback set or replaced after the button was made is the one that runs.
std::shared_ptr<ui::Button> QVUserCenterHeaderView::countButton(Callback QVUserCenterHeaderView::*callback) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->titleLabel()->setFont(systemFontWithSize(14));
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    const std::weak_ptr<QVUserCenterHeaderView> weak = sharedAs<QVUserCenterHeaderView>();
    button->addTarget(
        weak,
        [weak, callback] {
            const auto self = weak.lock();
            // Hands over the records as they are at the tap; either is null if it has not been
            // set.
            if (self && self.get()->*callback) (self.get()->*callback)(self->userInfo_, self->userMoney_);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

// Avatar on the left, square, 20 from the top and the bottom; the texts to its right in rows:
// name; follows and fans; coins and ranking; registration time.
void QVUserCenterHeaderView::layoutSubviews() {
    View::layoutSubviews();
    // At the height of 115 the side is 115 - 40 = 75, so the texts start at 10 + 75 + 10 = 95; in
    // a band 320 wide they have 320 - 95 - 10 = 215 points.
    const double side = std::max(0.0, bounds().height() - 2 * kAvatarInset);
    iconImageView_->setFrame({kHeaderMargin, kAvatarInset, side, side});
    const double left = kHeaderMargin + side + kHeaderMargin;
    const double width = std::max(0.0, bounds().width() - left - kHeaderMargin);
    // The huge height leaves only the width as a limit.
    const auto fit = [width](ui::View& view) { return view.sizeThatFits({width, 1e6}); };

    const auto name = fit(*userNameLabel_);
    userNameLabel_->setFrame({left, kHeaderMargin, std::min(name.width, width), name.height});
    // Running top of the next row; placeRow moves it down by the taller of its two buttons, so the
    // rows must be placed from top to bottom.
    double y = userNameLabel_->frame().maxY();
    const auto placeRow = [&](ui::View& first, ui::View& second) {
        const auto a = fit(first);
        const auto b = fit(second);
        first.setFrame({left, y, a.width, a.height});
        // The fan count takes the follow count's place while that one is hidden.
        const double secondX = first.isHidden() ? left : left + a.width + kHeaderMargin;
        // With a first button 70 wide the second starts at 95 + 70 + 10 = 175, or at 95 when the
        // first is hidden.
        second.setFrame({secondX, y, b.width, b.height});
        y += std::max(a.height, b.height);
    };
    placeRow(*focusButton_, *fansButton_);
    placeRow(*coinButton_, *rankButton_);
    const auto reg = fit(*regTimeLabel_);
    regTimeLabel_->setFrame({left, y, std::min(reg.width, width), reg.height});
    if (focusActionButton_)
        focusActionButton_->setFrame({bounds().width() - kFocusActionInset - kFocusActionSize[0], kFocusActionInset,
                                      kFocusActionSize[0], kFocusActionSize[1]});
}

void QVUserCenterHeaderView::setCountTitle(ui::Button& button, const std::string& prefix, const std::string& number) {
    const std::string text = prefix + number;
    gfx::AttributedString title(text);
    // Taken from the attributed string because the ranges count characters, while the size of the
    // std::string counts bytes, of which each Chinese character takes several.
    const std::size_t length = title.length();
    title.setColor({0, length}, textColor_);
    title.setFont({0, length}, systemFontWithSize(14));
    // Underlines the number alone: "粉丝：12" has length 5, so the range starts at 3 and covers 2.
    // With no number there is nothing to underline and the step is skipped.
    if (length > kPrefixCharacters) title.setUnderline({kPrefixCharacters, length - kPrefixCharacters});
    button.setAttributedTitle(title, ui::ControlStates::Normal);
    // Buttons are placed by measured width, so a longer number moves its neighbour.
    setNeedsLayout();
}

// Read once per record: a later theme change shows only with the next record.
void QVUserCenterHeaderView::readTextColour() {
    textColor_ = ui::ThemeManager::sharedManager().isNight() ? gfx::Color::fromHex(0x999999) : gfx::Color::white(1);
}

void QVUserCenterHeaderView::setUserInfo(const std::shared_ptr<QVUserInfo>& userInfo) {
    userInfo_ = userInfo;
    // A copy, or a default record for null, so the lines below need no null checks.
    const QVUserInfo shown = userInfo ? *userInfo : QVUserInfo{};
    ui::setImageWithUrl(iconImageView_, shown.logo, {}, ui::ImageLoadOption::None, nullptr, nullptr,
                        avatarImageManager());
    userNameLabel_->setText(shown.username);
    // Has to come before the count titles, which take their colour from the field it sets.
    readTextColour();
    setCountTitle(*focusButton_, "关注：", shown.follownum);
    setCountTitle(*fansButton_, "粉丝：", shown.fansnum);
    regTimeLabel_->setText(fnd::stringWithFormat("注册时间：%@", shown.regtime));
    // The follow state reaches the button only if it exists already, so showFocusActionButton
    // belongs before this call.
    if (focusActionButton_) focusActionButton_->setTitle(shown.isfollow ? "已关注" : "关注", ui::ControlStates::Normal);
    setNeedsLayout();
}

void QVUserCenterHeaderView::setUserMoney(const std::shared_ptr<QVUserMoney>& userMoney) {
    userMoney_ = userMoney;
    const QVUserMoney shown = userMoney ? *userMoney : QVUserMoney{};
    readTextColour();
    setCountTitle(*coinButton_, "金币：", shown.gold);
    setCountTitle(*rankButton_, "排行：", shown.gold_rank);
}

void QVUserCenterHeaderView::showFocusActionButton() {
    if (!focusActionButton_) {
        // Reuses the count button's tap handling, then changes its look.
        focusActionButton_ = countButton(&QVUserCenterHeaderView::clickFocusAction_);
        focusActionButton_->setBackgroundColor(gfx::Color::white(1));
        focusActionButton_->layer()->setCornerRadius(4);
        // Replaces the white title from countButton, which would vanish on the white background.
        focusActionButton_->setTitleColor(gfx::Color::rgb255(103, 178, 250), ui::ControlStates::Normal);
        focusActionButton_->setTitle("关注", ui::ControlStates::Normal);
        focusButton_->setHidden(true);
        setNeedsLayout();
    }
    // Outside the creation branch, so a later call also brings back a button that was hidden in
    // between.
    focusActionButton_->setHidden(false);
}
