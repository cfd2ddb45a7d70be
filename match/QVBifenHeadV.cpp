#include "match/QVBifenHeadV.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVLabel.h"

#include <cmath>

std::shared_ptr<QVLabel> QVBifenHeadV::makeHeadLabel(const gfx::Rect& frame, const gfx::Font& font) {
    auto label = QVLabel::create(frame);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(font);
    label->setText(":");
    return label;
}

void QVBifenHeadV::creatHeadTitleViewIsOneLabelType(bool oneLabel) {
    const double width = frame().size.width;
    if (oneLabel) {
        if (headLabel) return;
        headLabel = makeHeadLabel({0, 0, width, 60}, AppConfig::sharedManager().fontNormalSystem());
        headLabel->setBackgroundColor(gfx::Color::clear());
        addSubview(headLabel);
        return;
    }
    if (midLabel) return;
    const double eighth = std::floor(width / 8);
    auto container = ui::View::create({0, 0, width, 60});
    container->setBackgroundColor(gfx::Color::clear());
    leftLabel = makeHeadLabel({0, 0, 3 * eighth, 60}, AppConfig::fontCustomWithSize(13));
    leftLabel->setBackgroundColor(gfx::Color::white(1));
    rightLabel = makeHeadLabel({5 * eighth, 0, 3 * eighth, 60}, AppConfig::fontCustomWithSize(13));
    midLabel = makeHeadLabel({3 * eighth, 0, 2 * eighth, 40}, AppConfig::fontCustomWithSize(22));
    midLabel->setAdjustsFontSizeToFitWidth(true);
    midSubLabel = makeHeadLabel({3 * eighth, 40, 2 * eighth, 20}, AppConfig::fontCustomWithSize(11));
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) container->addSubview(label);
    addSubview(container);
}

void QVBifenHeadV::setHeadTitleWithLeftText(const std::optional<std::string>& left,
                                            const std::optional<std::string>& right,
                                            const std::optional<std::string>& mid,
                                            const std::optional<std::string>& state) {
    if (headLabel) headLabel->setText("");
    if (leftLabel) leftLabel->setText(left.value_or(""));
    if (rightLabel) rightLabel->setText(right.value_or(""));
    if (midLabel) midLabel->setText(mid.value_or(""));
    if (midSubLabel) midSubLabel->setText(state.value_or(""));
}

void QVBifenHeadV::setHeadTitleWithText(const std::string& text) {
    if (headLabel) headLabel->setText(text);
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) {
        if (label) label->setText("");
    }
}

void QVBifenHeadV::createMidBtn() {
    const double width = frame().size.width;
    if (headLabel) headLabel->setFrame({0, 10, width, 20});
    if (midChannelBtn) return;
    const double labelBottom = headLabel ? headLabel->frame().origin.y + headLabel->frame().size.height : 30;
    auto button = ui::Button::create(gfx::Rect{std::floor((width - 100) / 2), labelBottom + 5, 100, 30});
    button->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    button->layer()->setCornerRadius(4);
    button->setClipsToBounds(true);
    button->titleLabel()->setFont(gfx::Font::boldSystemFont(15));
    button->setTitle("视频直播", ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    button->setImage(gfx::ImageLibrary::shared().imageNamed("live_text_channel_play"), ui::ControlStates::Normal);
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The picture stands to the right of the title.
    button->setTitleEdgeInsets({0, -15, 0, 15});
    button->setImageEdgeInsets({0, 65, 0, -65});
    const std::weak_ptr<QVBifenHeadV> weakSelf = sharedAs<QVBifenHeadV>();
    button->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->channelEvent();
    }, ui::ControlEvent::TouchUpInside);
    midChannelBtn = button;
    if (AppConfig::sharedManager().haveBarVideo) addSubview(button);
}

void QVBifenHeadV::channelEvent() {
    if (LiveTextChannel) LiveTextChannel();
}
