#pragma once

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/core/View.h"

namespace svc {

class MoviePlayerController;
class MovieControlsView;

// A movie player's view: the picture shown now, placed by the player's scaling mode on black,
// and, with the embedded or full-screen control style, the player's controls over it.
class MovieView : public ui::View {
public:
    std::string className() const override { return "MPMovieView"; }
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    void layoutSubviews() override;

    void setPlayer(std::weak_ptr<MoviePlayerController> player);
    void setPicture(gfx::Image picture);
    const gfx::Image& picture() const { return picture_; }
    // Shows, hides or updates the controls to the player's style and state.
    void refreshControls();
    // The player's state in one line ("playing 00:03.2 / 00:20.0"), for the program's dump.
    std::string stateText() const;

protected:
    friend class ui::View;
    MovieView() = default;

private:
    // Fills `rect` black around `picture` (all of it when `picture` is empty).
    void fillAround(gfx::DrawingContext& context, const gfx::Rect& rect, const gfx::Rect& picture) const;

    std::weak_ptr<MoviePlayerController> player_;
    gfx::Image picture_;
    std::shared_ptr<MovieControlsView> controls_;
};

}  // namespace svc
