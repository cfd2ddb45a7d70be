/*
 * Builds and refreshes the strip of controls laid over a movie picture. The subviews are made
 * once, when a player is first set, and until then layout and updates do nothing. Touches go from
 * the controls to the player through weak pointers, while the player's state comes back only when
 * update() is called, so a tap changes no title by itself.
 */
#include "platform/services/MovieControlsView.h"

#include <cmath>
#include <cstdio>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/services/MediaPlayer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Slider.h"

namespace svc {

namespace {

constexpr double kButtonWidth = 48;
constexpr double kTimeWidth = 44;
constexpr const char* kPlayTitle = "播放";
constexpr const char* kPauseTitle = "暂停";
constexpr const char* kDoneTitle = "完成";

std::shared_ptr<ui::Label> timeLabel() {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(11));
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(gfx::TextAlignment::Center);
    return label;
}

std::shared_ptr<ui::Button> barButton(const char* title) {
    auto button = ui::Button::create();
    button->setTitle(std::string(title), ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    return button;
}

}  // namespace

// Fractions are cut off, not rounded, and minutes are not carried into hours: 125.9 gives "02:05"
// and 3725 gives "62:05". The finite check comes before the cast because converting NaN or
// infinity to an integer is undefined.
std::string movieClockText(double seconds) {
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

// The player is stored before build() runs, since the handlers made there copy player_ at that
// moment.
void MovieControlsView::setPlayer(std::weak_ptr<MoviePlayerController> player) {
    player_ = std::move(player);
    if (!bar_) build();
}

void MovieControlsView::build() {
    const auto barColor = gfx::Color::black().withAlpha(0.55);
    bar_ = ui::View::create();
    bar_->setBackgroundColor(barColor);
    addSubview(bar_);
    playPause_ = barButton(kPauseTitle);
    // The choice follows the player's state at the time of the tap, not the title shown, which may
    // lag until the next update().
    playPause_->addTarget(
        [weak = player_] {
            const auto player = weak.lock();
            if (!player) return;
            if (player->playbackState() == MoviePlaybackState::Playing) {
                player->pause();
            } else {
                player->play();
            }
        },
        ui::ControlEvent::TouchUpInside);
    bar_->addSubview(playPause_);
    played_ = timeLabel();
    whole_ = timeLabel();
    bar_->addSubview(played_);
    bar_->addSubview(whole_);
    slider_ = ui::Slider::create();
    slider_->addTarget(
        [weak = player_](ui::Control& control) {
            if (const auto player = weak.lock()) {
                player->setCurrentPlaybackTime(static_cast<ui::Slider&>(control).value());
            }
        },
        ui::ControlEvent::ValueChanged);
    bar_->addSubview(slider_);
    done_ = barButton(kDoneTitle);
    done_->setBackgroundColor(barColor);
    done_->addTarget(
        [weak = player_] {
            if (const auto player = weak.lock()) player->exitByUser();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(done_);
}

void MovieControlsView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!bar_) return;
    const gfx::Rect b = bounds();
    bar_->setFrame({0, b.size.height - kBarHeight, b.size.width, kBarHeight});
    playPause_->setFrame({0, 0, kButtonWidth, kBarHeight});
    played_->setFrame({kButtonWidth, 0, kTimeWidth, kBarHeight});
    whole_->setFrame({b.size.width - kTimeWidth - 4, 0, kTimeWidth, kBarHeight});
    const double sliderX = kButtonWidth + kTimeWidth + 4;
    // The slider takes what the button and the two times leave, with 4 points either side: at
    // width 320 it starts at 96 and is 172 wide, ending at 268 before the whole time at 272. Below
    // width 148 it is held at zero rather than going negative.
    slider_->setFrame({sliderX, 0, std::max(0.0, b.size.width - sliderX - kTimeWidth - 8), kBarHeight});
    done_->setFrame({8, 24, 56, kDoneBarHeight - 12});
}

void MovieControlsView::update(MoviePlayerController& player) {
    if (!bar_) return;
    const bool playing = player.playbackState() == MoviePlaybackState::Playing;
    playPause_->setTitle(std::string(playing ? kPauseTitle : kPlayTitle), ui::ControlStates::Normal);
    const double position = player.currentPlaybackTime();
    played_->setText(movieClockText(position));
    whole_->setText(movieClockText(player.duration()));
    // The range is set before the value, so that the value is placed against the current duration.
    // With an unknown duration both are 0.
    slider_->setMaximumValue(std::max(player.duration(), 0.0));
    if (!slider_->isTracking()) slider_->setValue(std::min(position, std::max(player.duration(), 0.0)));
    done_->setHidden(player.controlStyle() != MovieControlStyle::Fullscreen);
}

std::shared_ptr<ui::View> MovieControlsView::hitTest(gfx::Point point, const ui::Event* event) {
    // A hit on this view itself means no subview was touched, so it is turned into no hit; the
    // bar's own background still counts.
    auto hit = ui::View::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
}

}  // namespace svc
