#pragma once

#include "platform/ui/core/View.h"

#include <optional>

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The spinning wheel: 37 points square in the large style, 20 otherwise. With
// hidesWhenStopped (the default) it is hidden while stopped, from its creation on.
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(
        ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    static std::shared_ptr<ActivityIndicatorView> create(const gfx::Rect& frame) {
        return make<ActivityIndicatorView>(frame);
    }

    std::string className() const override { return "UIActivityIndicatorView"; }

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    // The spokes' colour: the style's (white or grey) unless given.
    gfx::Color color() const;
    void setColor(std::optional<gfx::Color> color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);

    gfx::Size sizeThatFits(gfx::Size) const override { return sideFor(style_); }
    gfx::Size intrinsicContentSize() const override { return sideFor(style_); }
    // Twelve spokes, the brightest one turning by the clock while animating.
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

protected:
    friend class View;
    ActivityIndicatorView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    static gfx::Size sideFor(ActivityIndicatorViewStyle style);

    ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
    std::optional<gfx::Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace ui
