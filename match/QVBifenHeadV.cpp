/*
 * Builds a score head in one of two forms and fills its texts. creatHeadTitleViewIsOneLabelType()
 * makes either one full-width label or a container with four; later calls tell the forms apart by
 * headLabel and leftLabel being set, with leftLabel standing for all four. The text setters write
 * to the labels that exist and blank those of the other form, so a form must be built before its
 * texts are set. createMidBtn() prepares a button whose tap runs the LiveTextChannel block.
 */
#include "match/QVBifenHeadV.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

std::shared_ptr<QVLabel> bifenHeadLabel(const gfx::Rect& frame, const gfx::Font& font) {
    auto label = QVLabel::create(frame);
    label->setFont(font);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    // A new label shows this colon until one of the text setters replaces it.
    label->setText(":");
    return label;
}

}  // namespace

std::shared_ptr<QVBifenHeadV> QVBifenHeadV::create(const gfx::Rect& frame) { return make<QVBifenHeadV>(frame); }

void QVBifenHeadV::creatHeadTitleViewIsOneLabelType(bool oneLabel) {
    const double width = frame().size.width;
    using namespace ui::Autoresizing;
    if (oneLabel) {
        if (headLabel) return;
        headLabel = bifenHeadLabel({0, 0, width, 60}, AppConfig::sharedManager().fontNormalSystem());
        headLabel->setAutoresizingMask(FlexibleWidth);
        addSubview(headLabel);
        return;
    }
    if (leftLabel) return;
    // The columns take 3, 2 and 3 eighths, rounded down to whole points. At width 375 an eighth is
    // 46: left covers 0 to 138, middle 138 to 230 and right 230 to 368, which leaves 7 points at
    // the right end.
    const double eighth = std::floor(width / 8);
    auto container = ui::View::create({0, 0, width, 60});
    container->setBackgroundColor(gfx::Color::clear());
    container->setAutoresizingMask(FlexibleWidth);
    leftLabel = bifenHeadLabel({0, 0, 3 * eighth, 60}, AppConfig::fontCustomWithSize(13));
    rightLabel = bifenHeadLabel({5 * eighth, 0, 3 * eighth, 60}, AppConfig::fontCustomWithSize(13));
    // The middle column is split in height, 40 points for the score and 20 for the state below it.
    midLabel = bifenHeadLabel({3 * eighth, 0, 2 * eighth, 40}, AppConfig::fontCustomWithSize(22));
    midLabel->setAdjustsFontSizeToFitWidth(true);
    midSubLabel = bifenHeadLabel({3 * eighth, 40, 2 * eighth, 20}, AppConfig::fontCustomWithSize(11));
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) container->addSubview(label);
    addSubview(container);
}

void QVBifenHeadV::setHeadTitleWithLeftText(const std::optional<std::string>& left, const std::optional<std::string>& right,
                                            const std::optional<std::string>& mid, const std::optional<std::string>& state) {
    // The single title is blanked even when the four labels were not built, in which case the
    // texts passed in are dropped.
    if (headLabel) headLabel->setText("");
    if (!leftLabel) return;
    leftLabel->setText(left.value_or(""));
    rightLabel->setText(right.value_or(""));
    midLabel->setText(mid.value_or(""));
    midSubLabel->setText(state.value_or(""));
}

void QVBifenHeadV::setHeadTitleWithText(const std::optional<std::string>& text) {
    if (headLabel) headLabel->setText(text.value_or(""));
    if (!leftLabel) return;
    for (const auto& label : {leftLabel, rightLabel, midLabel, midSubLabel}) label->setText("");
}

void QVBifenHeadV::createMidBtn() {
    const double width = frame().size.width;
    // The title moves to the band from 10 to 30 so that it clears the button, which begins at 35.
    // This comes before the early return, so a repeated call still applies the current width.
    if (headLabel) headLabel->setFrame({0, 10, width, 20});
    if (midChannelBtn) return;
    midChannelBtn = ui::Button::create(gfx::Rect{width / 2 - 50, 35, 100, 30});
    midChannelBtn->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    midChannelBtn->layer()->setCornerRadius(4);
    midChannelBtn->layer()->setMasksToBounds(true);
    midChannelBtn->titleLabel()->setFont(gfx::Font::boldSystemFont(15));
    midChannelBtn->setTitle("视频直播", ui::ControlStates::Normal);
    midChannelBtn->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    midChannelBtn->setImage(gfx::ImageLibrary::shared().imageNamed("live_text_channel_play"), ui::ControlStates::Normal);
    // Equal and opposite insets shift content without resizing it: the title goes 15 points left
    // and the picture 65 points right.
    midChannelBtn->setTitleEdgeInsets({0, -15, 0, 15});
    midChannelBtn->setImageEdgeInsets({0, 65, 0, -65});
    midChannelBtn->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    // The view owns the button, so a strong capture in its handler would keep the view alive.
    const std::weak_ptr<QVBifenHeadV> weakSelf = sharedAs<QVBifenHeadV>();
    midChannelBtn->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->channelEvent();
    }, ui::ControlEvent::TouchUpInside);
    // The button is kept in midChannelBtn even when the setting is off. Later calls return early,
    // so the setting is consulted only when the button is created.
    if (AppConfig::sharedManager().haveBarVideo) addSubview(midChannelBtn);
}

void QVBifenHeadV::channelEvent() {
    // Calling an empty std::function throws, so a tap with no block set is ignored.
    if (LiveTextChannel) LiveTextChannel();
}
