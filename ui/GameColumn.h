#pragma once

#include "platform/ui/core/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A column tile: a picture that leaves a 20-point strip free at the bottom for its caption.
// The picture view is made here but not added (the owner places it); the caption is the
// owner's.
class GameColumn : public ui::View {
public:
    static constexpr double kCaptionHeight = 20;

    static std::shared_ptr<GameColumn> create(const gfx::Rect& frame = {}) { return make<GameColumn>(frame); }

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel;

protected:
    friend class ui::View;
    GameColumn() = default;
    void initWithFrame(const gfx::Rect& frame) override;
};
