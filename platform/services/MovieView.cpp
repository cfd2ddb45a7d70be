#include "platform/services/MovieView.h"

#include <cstdio>

#include "platform/graphics/Color.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/services/MediaPlayer.h"
#include "platform/services/MovieControlsView.h"
#include "platform/ui/controls/ContentModeLayout.h"

namespace svc {

namespace {

ui::ContentMode contentModeFor(MovieScalingMode mode) {
    switch (mode) {
        case MovieScalingMode::None: return ui::ContentMode::Center;
        case MovieScalingMode::AspectFit: return ui::ContentMode::ScaleAspectFit;
        case MovieScalingMode::AspectFill: return ui::ContentMode::ScaleAspectFill;
        case MovieScalingMode::Fill: return ui::ContentMode::ScaleToFill;
    }
    return ui::ContentMode::ScaleAspectFit;
}

// "mm:ss.d".
std::string preciseClockText(double seconds) {
    const double shown = seconds > 0 ? seconds : 0;
    const long tenths = static_cast<long>(shown * 10 + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

}  // namespace

void MovieView::setPlayer(std::weak_ptr<MoviePlayerController> player) { player_ = std::move(player); }

void MovieView::setPicture(gfx::Image picture) {
    picture_ = std::move(picture);
    setNeedsDisplay();
}

void MovieView::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    context.setFillColor(gfx::Color::black());
    context.fillRect(rect);
    if (picture_.isNull()) return;
    const auto player = player_.lock();
    const MovieScalingMode mode = player ? player->scalingMode() : MovieScalingMode::AspectFit;
    context.save();
    context.clipToRect(bounds());
    context.drawImage(picture_, ui::rectForContentMode(contentModeFor(mode), picture_.size(), bounds()));
    context.restore();
}

void MovieView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (controls_) controls_->setFrame(bounds());
}

void MovieView::refreshControls() {
    const auto player = player_.lock();
    const bool wanted = player && player->controlStyle() != MovieControlStyle::None;
    if (!wanted) {
        if (controls_) controls_->setHidden(true);
        return;
    }
    if (!controls_) {
        controls_ = ui::View::make<MovieControlsView>(bounds());
        controls_->setPlayer(player_);
        addSubview(controls_);
        setNeedsLayout();
    }
    controls_->setHidden(false);
    controls_->update(*player);
}

std::string MovieView::stateText() const {
    const auto player = player_.lock();
    if (!player) return "none";
    std::string state = player->stateName();
    return state + " " + preciseClockText(player->currentPlaybackTime()) + " / " + preciseClockText(player->duration());
}

}  // namespace svc
