#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/View.h"

namespace ui {
class Button;
class Label;
class Slider;
}  // namespace ui

namespace svc {

class MoviePlayerController;

// The player's controls: a bar at the bottom with play/pause, the position slider and the
// played and whole times; in the full-screen style also a done button at the top, which ends
// playback with the reason user-exited.
class MovieControlsView : public ui::View {
public:
    static constexpr double kBarHeight = 40;
    static constexpr double kDoneBarHeight = 44;

    std::string className() const override { return "MPMovieControls"; }
    void layoutSubviews() override;
    // Follows the player's state (the slider is left alone while the finger holds it).
    void update(MoviePlayerController& player);
    void setPlayer(std::weak_ptr<MoviePlayerController> player);
    // Only the bars and their controls take touches; the picture around them does not.
    std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event) override;

protected:
    friend class ui::View;
    MovieControlsView() = default;

private:
    void build();

    std::weak_ptr<MoviePlayerController> player_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Button> playPause_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<ui::Label> played_;
    std::shared_ptr<ui::Label> whole_;
    std::shared_ptr<ui::Button> done_;
};

// "mm:ss" for a time in seconds (negative and unknown times read "00:00").
std::string movieClockText(double seconds);

}  // namespace svc
