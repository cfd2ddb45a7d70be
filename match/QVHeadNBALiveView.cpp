/*
 * Lays out the head above a match's text live and writes scores, status and support counts into
 * it. creatContentView has to run before the updates can show anything, since they return early
 * while the parts they need are missing. Logo taps leave through the weak delegate and button taps
 * through the two callbacks, all looked up at the moment of the tap, so the owner may set them
 * before or after the build. The support counts are kept nowhere but in the two buttons' titles: a
 * vote reads them, changes one and passes both through updateaLeftTopNum, which also resizes the
 * red part of the strip. matchIsOver sets the flag that, together with the user's setting, freezes
 * the score.
 */
#include "match/QVHeadNBALiveView.h"

#include "app/SettingValues.h"
#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BtnCustom.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

// The top and bar heights add up to kRunningHeight in the header (60 + 50 = 110), so a change to
// one has to be carried over to the other.
constexpr double kTopHeight = 60;
constexpr double kBarHeight = 50;
constexpr double kLogoWidth = 60;
constexpr double kLogoInset = 25;
constexpr double kStripHeight = 4;
// The support display-score setting's "不显示比分".
constexpr std::int32_t kHideScoreSetting = 1;

std::shared_ptr<QVLabel> headLabel(const gfx::Rect& frame, const gfx::Font& font, const std::string& text) {
    auto label = QVLabel::create(frame);
    label->setFont(font);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(text);
    return label;
}

// imageRect and titleRect are in the button's own coordinates. The title starts as "0" because the
// title is also the stored count that changeTopCount reads back.
std::shared_ptr<BtnCustom> supportButton(const gfx::Rect& frame, const char* image, const gfx::Rect& imageRect,
                                         const gfx::Rect& titleRect, gfx::TextAlignment alignment) {
    auto button = BtnCustom::create(frame);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    button->setTitle("0", ui::ControlStates::Normal);
    button->setRectImge(imageRect);
    button->setRectTitle(titleRect);
    button->titleLabel()->setTextAlignment(alignment);
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    ui::bindTitleColor(button,
                       [](const std::string& theme) -> std::optional<gfx::Color> {
                           return gfx::Color::fromHex(theme == ui::kThemeNight ? 0x999999 : 0x000000);
                       },
                       ui::ControlStates::Normal);
    return button;
}

// A count text's number: anything that does not begin with digits counts as 0, and so does a
// negative count, so that the share always has a meaning.
double supportCountValue(const std::string& text) { return std::max(0.0, static_cast<double>(fnd::textIntValue(text))); }

}  // namespace

std::shared_ptr<QVHeadNBALiveView> QVHeadNBALiveView::create(const gfx::Rect& frame) {
    return make<QVHeadNBALiveView>(frame);
}

// The order matters: the names are placed from the logo frames, and the score from the name
// frames. All positions come from the width at the time of the call, after which the autoresizing
// masks follow width changes. A second call would add a second set of views.
void QVHeadNBALiveView::creatContentView() {
    using namespace ui::Autoresizing;
    const double width = frame().size.width;
    ui::bindBackgroundColor(sharedAs<QVHeadNBALiveView>(), "BG");

    topView_ = ui::View::create({0, 0, width, kTopHeight});
    topView_->setBackgroundColor(gfx::Color::clear());
    topView_->setAutoresizingMask(FlexibleWidth);
    addSubview(topView_);
    bottomV = ui::View::create({0, kTopHeight, width, kBarHeight});
    bottomV->setBackgroundColor(gfx::Color::clear());
    bottomV->setAutoresizingMask(FlexibleWidth);
    addSubview(bottomV);

    // The view owns its buttons and recognizers, and these own their handlers; a strong pointer in
    // a handler would close that ring and keep the view alive for good.
    const std::weak_ptr<QVHeadNBALiveView> weakSelf = sharedAs<QVHeadNBALiveView>();
    // Builds one side's logo; the home flag caught in the tap handler decides which delegate
    // method is called. The image view must accept touches, or its recognizer would get none.
    const auto logo = [&](double x, bool home) {
        auto view = ui::ImageView::create({x, 5, kLogoWidth, kTopHeight - 20});
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        view->setBackgroundColor(gfx::Color::clear());
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(ui::TapGestureRecognizer::create(
            std::weak_ptr<const void>(weakSelf), [weakSelf, home](ui::GestureRecognizer& tap) {
                const auto self = weakSelf.lock();
                const auto target = self ? self->delegate.lock() : nullptr;
                if (!target) return;
                if (home) target->leftIconTapped(tap);
                else target->rightIconTapped(tap);
            }));
        topView_->addSubview(view);
        return view;
    };
    // Centres the name under its logo, 20 points wider on each side. The home logo at x 25, 60
    // wide and ending at y 45, gives a name from x 5 to 105 and from y 45 to 60, exactly the
    // bottom of the top view.
    const auto nameLabel = [&](const gfx::Rect& logoFrame) {
        auto label = headLabel({logoFrame.origin.x - 20, logoFrame.maxY(), logoFrame.size.width + 40, 15},
                               AppConfig::fontCustomWithSize(13), "");
        topView_->addSubview(label);
        return label;
    };

    leftIconImageV = logo(kLogoInset, true);
    leftTeamName = nameLabel(leftIconImageV->frame());
    const double buttonHeight = kBarHeight - 10;
    leftTopBtn = supportButton({10, 0, 150, buttonHeight}, "btn_host_praise", {5, 5, buttonHeight + 10, buttonHeight - 10},
                               {buttonHeight + 15, buttonHeight / 2 - 7, 150 - buttonHeight - 10, 15},
                               gfx::TextAlignment::Left);
    bottomV->addSubview(leftTopBtn);

    // The away side is measured from the right edge, and its flexible left margin keeps it there
    // when the view gets wider.
    rightIconImageV = logo(width - kLogoWidth - kLogoInset, false);
    rightIconImageV->setAutoresizingMask(FlexibleLeftMargin);
    rightTeamName = nameLabel(rightIconImageV->frame());
    rightTeamName->setAutoresizingMask(FlexibleLeftMargin);
    // Mirrors the home button. With a button height of 40 the count takes x 5 to 100 and the
    // picture x 100 to 150, so the picture is on the outer side in both buttons.
    rightTopBtn = supportButton({width - 160, 0, 150, buttonHeight}, "btn_visit_praise",
                                {150 - buttonHeight - 10, 5, buttonHeight + 10, buttonHeight - 10},
                                {5, buttonHeight / 2 - 7, 150 - buttonHeight - 15, 15}, gfx::TextAlignment::Right);
    rightTopBtn->setAutoresizingMask(FlexibleLeftMargin);
    bottomV->addSubview(rightTopBtn);
    // The button is held weakly in its own handler, as it would otherwise keep itself alive. Home
    // is caught with an initializer because a structured binding cannot be captured by its plain
    // name before C++20.
    for (const auto& [button, home] : {std::pair{leftTopBtn, true}, std::pair{rightTopBtn, false}}) {
        const std::weak_ptr<ui::Button> weakButton = button;
        button->addTarget(weakSelf, [weakSelf, weakButton, home = home] {
            const auto self = weakSelf.lock();
            const auto tapped = weakButton.lock();
            if (self && tapped && self->LiveTextTop) self->LiveTextTop(home, tapped);
        }, ui::ControlEvent::TouchUpInside);
    }

    // The score fills the gap between the two names. At a width of 320 the home name ends at 105
    // and the away name starts at 215, so the score gets 110 points.
    const double scoreX = leftTeamName->frame().maxX();
    midContent = headLabel({scoreX, 5, rightTeamName->frame().origin.x - scoreX, 40}, AppConfig::fontBoldCustomWithSize(25), "-");
    midContent->setAutoresizingMask(FlexibleWidth);
    topView_->addSubview(midContent);
    midSubContent = headLabel({scoreX - 20, midContent->frame().maxY(), midContent->frame().size.width + 40, 10},
                              AppConfig::fontCustomWithSize(10), "未开始");
    // Turns off the shrinking that headLabel switches on, so the status keeps its size 10 font.
    midSubContent->setAdjustsFontSizeToFitWidth(false);
    midSubContent->setTextColor(gfx::Color::rgb255(88, 88, 88));
    midSubContent->setAutoresizingMask(FlexibleWidth);
    topView_->addSubview(midSubContent);

    midChannelBtn = ui::Button::create(gfx::Rect{width / 2 - 50, 5, 100, kBarHeight - 18});
    midChannelBtn->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    midChannelBtn->setTitle("视频直播", ui::ControlStates::Normal);
    midChannelBtn->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    midChannelBtn->titleLabel()->setFont(gfx::Font::boldSystemFont(15));
    // Equal and opposite insets move a part without resizing it: the title goes 15 points left
    // here and the picture 65 points right below, which puts the picture behind the text.
    midChannelBtn->setTitleEdgeInsets({0, -15, 0, 15});
    midChannelBtn->setImage(gfx::ImageLibrary::shared().imageNamed("live_text_channel_play"), ui::ControlStates::Normal);
    midChannelBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    midChannelBtn->setImageEdgeInsets({0, 65, 0, -65});
    midChannelBtn->layer()->setCornerRadius(4);
    midChannelBtn->layer()->setMasksToBounds(true);
    midChannelBtn->setAutoresizingMask(FlexibleLeftMargin | FlexibleRightMargin);
    midChannelBtn->addTarget(weakSelf, [weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->LiveTextChannel) self->LiveTextChannel();
    }, ui::ControlEvent::TouchUpInside);
    // Without bar video the button is still built but not added to the bar, so matchIsOver can
    // hide it without a null test of its own.
    if (AppConfig::sharedManager().haveBarVideo) bottomV->addSubview(midChannelBtn);

    // The strip takes the lowest 4 points of the bar, y 46 to 50, below the support buttons, which
    // end at 40. It is the blue ground; progressView lies on it as the red home part.
    supportStrip_ = ui::View::create({0, kBarHeight - kStripHeight, width, kStripHeight});
    supportStrip_->setBackgroundColor(gfx::Color::rgb255(0, 122, 247));
    supportStrip_->setAutoresizingMask(FlexibleWidth);
    bottomV->addSubview(supportStrip_);
    // Half the width is what supportShare gives for the two starting counts of "0".
    progressView = ui::View::create({0, 0, width / 2, kStripHeight});
    progressView->setBackgroundColor(gfx::Color::rgb255(255, 0, 80));
    supportStrip_->addSubview(progressView);
}

// Names are replaced even by empty text, while an empty score or status keeps what is shown.
void QVHeadNBALiveView::updateContentWithLeftIcon(const std::optional<std::string>& leftIcon,
                                                  const std::optional<std::string>& rightIcon,
                                                  const std::string& leftName, const std::string& rightName,
                                                  const std::string& midScore, const std::string& subTitle) {
    // One label stands for the whole build, as creatContentView makes all the parts in one go.
    if (!leftTeamName) return;
    auto& images = gfx::ImageLibrary::shared();
    imageWithUrlStr(leftIconImageV, leftIcon, images.imageNamed("default_home"));
    imageWithUrlStr(rightIconImageV, rightIcon, images.imageNamed("default_visit"));
    leftTeamName->setText(leftName);
    rightTeamName->setText(rightName);
    if (!midScore.empty()) midContent->setText(midScore);
    if (!subTitle.empty()) midSubContent->setText(subTitle);
}

void QVHeadNBALiveView::updateHostScore(const std::optional<std::string>& hostScore,
                                        const std::optional<std::string>& visitScore, const std::string& subTitle) {
    // A missing or empty score on either side ends the call here, so the status text is not
    // updated either.
    if (!midContent || !hostScore || hostScore->empty() || !visitScore || visitScore->empty()) return;
    // Freezing keeps the last score on screen and does not blank it; the status below may still
    // change. Otherwise "98" and "102" are written as " 98 - 102 ".
    const bool frozen = isHideScore && SettingValues::shared().bifeng == kHideScoreSetting;
    if (!frozen) midContent->setText(fnd::stringWithFormat(" %@ - %@ ", *hostScore, *visitScore));
    if (!subTitle.empty()) midSubContent->setText(subTitle);
}

// No value keeps the present status, whereas an empty string clears it.
void QVHeadNBALiveView::updateMidMatchStatusWithStr(const std::optional<std::string>& status) {
    if (midSubContent && status) midSubContent->setText(*status);
}

void QVHeadNBALiveView::updateMidMatchStatusWithStr(const std::optional<std::string>& status,
                                                    const std::optional<std::string>& homeName,
                                                    const std::optional<std::string>& visitName) {
    // midSubContent is built after both name labels, so testing it alone covers the two used
    // below.
    if (!midSubContent) return;
    if (status) midSubContent->setText(*status);
    if (homeName) leftTeamName->setText(*homeName);
    if (visitName) rightTeamName->setText(*visitName);
}

// Counts of 30 and 10 give 0.75, and 5 and 0 give 1. Two zeros are caught by the equality test and
// give 0.5, so the division never sees a sum of 0.
double QVHeadNBALiveView::supportShare(const std::string& leftCount, const std::string& rightCount) {
    const double left = supportCountValue(leftCount);
    const double right = supportCountValue(rightCount);
    if (left == right || left + right <= 0) return 0.5;
    return left / (left + right);
}

// The titles show the texts as given; only the share uses their numeric value. On a strip 320
// wide, 30 against 10 makes the red part 240 wide. The width is taken from the strip's present
// frame, so it fits after a resize too.
void QVHeadNBALiveView::updateaLeftTopNum(const std::string& leftCount, const std::string& rightCount) {
    if (!leftTopBtn) return;
    leftTopBtn->setTitle(leftCount, ui::ControlStates::Normal);
    rightTopBtn->setTitle(rightCount, ui::ControlStates::Normal);
    const gfx::Size strip = supportStrip_->frame().size;
    progressView->setFrame({0, 0, supportShare(leftCount, rightCount) * strip.width, strip.height});
}

void QVHeadNBALiveView::addTopCountIsHost(bool home) { changeTopCount(home, 1); }

void QVHeadNBALiveView::subtractTopCountIsHost(bool home) { changeTopCount(home, -1); }

// Reads both counts back from the titles, changes one side and hands both on, so the strip moves
// with the vote. A missing title reads as empty and counts as 0, so a first vote gives "1". The
// other side's text passes through unchanged.
void QVHeadNBALiveView::changeTopCount(bool home, int delta) {
    if (!leftTopBtn) return;
    std::string left = leftTopBtn->titleForState(ui::ControlStates::Normal).value_or("");
    std::string right = rightTopBtn->titleForState(ui::ControlStates::Normal).value_or("");
    // A reference, so the new count lands in left or right itself and the call below needs no case
    // for the side.
    std::string& counted = home ? left : right;
    counted = fnd::stringWithFormat("%d", fnd::textIntValue(counted) + delta);
    updateaLeftTopNum(left, right);
}

void QVHeadNBALiveView::matchIsOver() {
    // Set before the test for the parts, so a match that ends before the build still has its score
    // held back by updateHostScore.
    isHideScore = true;
    if (!bottomV) return;
    leftTopBtn->setHidden(true);
    rightTopBtn->setHidden(true);
    midChannelBtn->setHidden(true);
    const gfx::Rect own = frame();
    // Only the height changes; the owner's position and width stay.
    setFrame({own.origin.x, own.origin.y, own.size.width, kOverHeight});
    // The bar moves up over the lower part of the logos and lies in front of them, since it was
    // added later. Without this it would take the taps meant for the logos.
    bottomV->setUserInteractionEnabled(false);
    bottomV->setBackgroundColor(gfx::Color::clear());
    const gfx::Rect bar = bottomV->frame();
    // At y 20 the 50-point bar ends at 70, which is kOverHeight, so the support strip sits on the
    // bottom edge of the shortened head, from 66 to 70.
    bottomV->setFrame({bar.origin.x, 20, bar.size.width, bar.size.height});
}

// Gives an empty string before the build. The page's timer compares this text with "未开始" to see
// whether the waiting status is still up, so the wording has to match there and here.
std::string QVHeadNBALiveView::midSubOfContent() const { return midSubContent ? midSubContent->text() : std::string(); }

void QVHeadNBALiveView::setHeadChannelBtnTitle(const std::string& title) {
    if (midChannelBtn) midChannelBtn->setTitle(title, ui::ControlStates::Normal);
}
